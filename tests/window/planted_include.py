#!/usr/bin/env python3
"""A file of window/ that includes what its layer must not see fails to build.

The build tree's own command for a file of window/ (from its compile_commands.json) is run on
a scratch file in a folder named window/ of a temporary folder, as the compiler would see a
new file there. With the headers the window may use the file compiles; with one planted
include of a backend's header or of Qt's it must fail, and fail because that header is not
found: any other error would prove nothing about the layers.

    planted_include.py COMPILE_COMMANDS SOURCE --allowed HEADER... --forbidden HEADER...

SOURCE is the file of window/ whose command is borrowed; a HEADER in <...> is a system
include, any other a quoted one.
"""

import argparse
import json
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path


def include_line(header):
    return f"#include {header}\n" if header.startswith("<") else f'#include "{header}"\n'


def borrowed_command(compile_commands, source):
    """The compiler's arguments for `source`, without its input, output and dependency file,
    and its folder."""
    for entry in json.loads(Path(compile_commands).read_text()):
        if Path(entry["directory"], entry["file"]).resolve() == Path(source).resolve():
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            break
    else:
        sys.exit(f"planted_include: no command for {source} in {compile_commands}")
    kept = []
    skip_next = False
    for argument in arguments:
        if skip_next:
            skip_next = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip_next = True
        elif argument in ("-c", "-MD", "-MMD") or argument == entry["file"]:
            pass
        else:
            kept.append(argument)
    return kept, entry["directory"]


def compiles(command, folder, scratch, text):
    scratch.write_text(text)
    result = subprocess.run(command + ["-fsyntax-only", "-c", str(scratch)], cwd=folder,
                            capture_output=True, text=True, timeout=300)
    return result.returncode == 0, result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("compile_commands")
    parser.add_argument("source")
    parser.add_argument("--allowed", nargs="+", required=True)
    parser.add_argument("--forbidden", nargs="+", required=True)
    args = parser.parse_args()

    command, folder = borrowed_command(args.compile_commands, args.source)
    allowed = "".join(include_line(header) for header in args.allowed)
    failures = []
    with tempfile.TemporaryDirectory(prefix="planted-include-") as temp:
        scratch = Path(temp, "window", "planted.cpp")
        scratch.parent.mkdir()
        ok, errors = compiles(command, folder, scratch, allowed)
        if not ok:
            sys.exit(f"planted_include: the window's own includes do not compile:\n{errors}")
        print(f"compiles: {', '.join(args.allowed)}")
        for header in args.forbidden:
            ok, errors = compiles(command, folder, scratch, allowed + include_line(header))
            name = header.strip("<>")
            not_found = name in errors and ("No such file" in errors or "not found" in errors)
            if ok:
                failures.append(f"{header}: compiles, but window/ must not see it")
            elif not not_found:
                failures.append(f"{header}: fails, but not for a missing header:\n{errors}")
            else:
                first = next(line for line in errors.splitlines() if name in line)
                print(f"fails as it must: {header}: {first.strip()}")
    if failures:
        sys.exit("planted_include:\n" + "\n".join(failures))


if __name__ == "__main__":
    main()
