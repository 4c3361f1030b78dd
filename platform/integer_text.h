#pragma once
// Reading an integer from a spin edit's text, the same for every backend. Knows no window
// system.

#include <optional>
#include <string_view>

namespace platform_detail {

/// The integer that a text holds: optional blanks around an optional sign and decimal
/// digits; one beyond the range of int reads as the nearer end of it. Anything else holds
/// none.
std::optional<int> ParseIntegerText(std::string_view text);

}  // namespace platform_detail
