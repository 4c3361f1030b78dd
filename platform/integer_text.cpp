#include "platform/integer_text.h"

#include <charconv>
#include <limits>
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

}  // namespace platform_detail
