#pragma once
// What an error box says of an exception that escaped an event, the same for every backend.
// Knows no window system.

#include <exception>
#include <optional>
#include <string>

namespace platform_detail {

/// The message of an exception: what() of a std::exception; nothing for any other thrown
/// value or for no exception, which the box reports in a fixed text of its own.
std::optional<std::string> ExceptionText(const std::exception_ptr& error);

}  // namespace platform_detail
