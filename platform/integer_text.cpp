#include "platform/integer_text.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace platform_detail {

std::optional<int> ParseIntegerText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes a minus but no plus
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || last != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Still an integer, only beyond int: it reads, and clamps, as the nearer end of int,
        // so 99999999999 typed into a position becomes its maximum, not its minimum.
        return text.front() == '-' ? std::numeric_limits<int>::min()
                                   : std::numeric_limits<int>::max();
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

int IntegerRange::Clamped(long long value) const {
    // The lower bound wins over an upper bound below it.
    if (value > maxValue) {
        value = maxValue;
    }
    if (value < minValue) {
        value = minValue;
    }
    return static_cast<int>(value);
}

int IntegerRange::ValueOf(std::string_view text) const {
    return ParseIntegerText(text).value_or(minValue);
}

std::string IntegerRange::TextOf(int value) const {
    return std::to_string(Clamped(value));
}

std::string IntegerRange::Stepped(std::string_view text, int steps) const {
    // In long long: a step from the end of int stays at the bound instead of wrapping.
    return std::to_string(Clamped(static_cast<long long>(ValueOf(text)) + steps));
}

std::optional<std::string> IntegerRange::Committed(std::string_view text) const {
    const std::optional<int> value = ParseIntegerText(text);
    if (!value.has_value() || Clamped(*value) == *value) {
        return std::nullopt;
    }
    return TextOf(*value);
}

}  // namespace platform_detail
