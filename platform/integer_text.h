#pragma once
// Reading an integer from a spin edit's text, and the rules of its range, the same for every
// backend. Knows no window system.

#include <optional>
#include <string>
#include <string_view>

namespace platform_detail {

/// The integer that a text holds: optional blanks around an optional sign and decimal
/// digits; one beyond the range of int reads as the nearer end of it. Anything else holds
/// none.
std::optional<int> ParseIntegerText(std::string_view text);

/// A spin edit's range, and what reading, setting, stepping and leaving the control make of
/// its text.
struct IntegerRange {
    int minValue = 0;    ///< the lower bound
    int maxValue = 100;  ///< the upper bound

    /// The value clamped to [minValue, maxValue]; the lower bound wins over an upper bound
    /// below it.
    int Clamped(long long value) const;
    /// The integer the text holds (not clamped), or minValue when it holds none.
    int ValueOf(std::string_view text) const;
    /// The text that shows a value: the value clamped.
    std::string TextOf(int value) const;
    /// The text after a step by `steps` from the text's value (from minValue when it holds no
    /// integer, as ValueOf reads it), clamped.
    std::string Stepped(std::string_view text, int steps) const;
    /// What leaving the control makes of the text: the nearer bound for an integer outside
    /// the range; nothing when the text stays as it is (in range, or no integer).
    std::optional<std::string> Committed(std::string_view text) const;
};

}  // namespace platform_detail
