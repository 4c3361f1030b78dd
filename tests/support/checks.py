"""A check that failed, or a session that could not be set up."""


class Failure(Exception):
    """A check that failed, or a session that could not be set up."""


def check(condition, message):
    if not condition:
        raise Failure(message)
