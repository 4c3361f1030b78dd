#pragma once
// QT_SCALE_FACTOR read before Qt reads it: values Qt cannot use leave it with no window or
// a black one and no word, so the program refuses them itself.

#include <optional>
#include <string>
#include <string_view>

/// What is wrong with `value` as QT_SCALE_FACTOR (0, a negative number, nan, inf, anything
/// that is not a number), in a phrase that names the variable and the value; nothing when Qt
/// can use it. An empty value is as none: Qt ignores it.
std::optional<std::string> ScaleFactorProblem(std::string_view value);
