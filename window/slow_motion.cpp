/*
 * Turns slow-motion text into a factor by trimming, parsing and range-checking it, and returns at
 * the first failed check with a message quoting the trimmed text.
 */
#include "window/slow_motion.h"

#include <cstddef>

#include "platform/echo_text.h"
#include "platform/spin_edit.h"
#include "platform/translation.h"

std::optional<std::string> ParseSlowMotion(std::string_view text, int& factor) {
    const std::string range = "1.." + std::to_string(kSlowestMotion);
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text has no first position to cut from, so it becomes empty; " 12 " has first 1 and
    // last 2, hence length 2.
    const std::string trimmed =
        first == std::string_view::npos
            ? std::string()
            : std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
    // Read as a spin edit reads an integer, as the start values are.
    const std::optional<int> number = TSpinEdit::ParseInteger(trimmed);
    if (!number) {
        return "--slow: " + Substitute(Translate("CommandLine", "\"%1\" is not an integer in %2"),
                                       {EchoText(trimmed), range});
    }
    if (*number < 1 || *number > kSlowestMotion) {
        return "--slow: " +
               Substitute(Translate("CommandLine", "%1 is outside %2"), {EchoText(trimmed), range});
    }
    // Assigned only after both checks, so on an error the caller's factor keeps its previous
    // value.
    factor = *number;
    return std::nullopt;
}
