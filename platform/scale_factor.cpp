/*
 * Tests the text of a scale factor in stages and returns the translated phrase for the first one
 * that fails: blanks are trimmed, a leading plus is dropped, the rest is parsed as a double, then
 * its range, syntax and sign are checked.
 */
#include "platform/scale_factor.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/echo_text.h"
#include "platform/translation.h"

std::optional<std::string> ScaleFactorProblem(std::string_view value) {
    const std::string_view blanks = " \t\n\r\f\v";  // Qt reads the number between them
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view number = value.substr(first, value.find_last_not_of(blanks) - first + 1);
    // "+-1" keeps its plus and so is reported as not a number, not as the negative -1.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') {
        number.remove_prefix(1);  // Qt takes a plus; from_chars does not
    }
    double factor = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), factor);
    const std::string named = "QT_SCALE_FACTOR=" + EchoText(value);
    // Tested before the general error, which would call "1e999" not a number.
    if (error == std::errc::result_out_of_range) {
        return Substitute(
            Translate("CommandLine", "%1 is out of range: give a scale factor such as 1.5"),
            {named});
    }
    // Parsing "1.5x" succeeds with 1.5 but stops at the x, short of the end.
    if (error != std::errc() || end != number.data() + number.size()) {
        return Substitute(
            Translate("CommandLine", "%1 is not a number: give a scale factor such as 1.5"),
            {named});
    }
    // from_chars accepts "nan" and "inf", so they get this far.
    if (!std::isfinite(factor) || !(factor > 0)) {
        return Substitute(
            Translate("CommandLine",
                      "%1 is no scale factor Qt can use: give a positive number such as 1.5"),
            {named});
    }
    return std::nullopt;
}
