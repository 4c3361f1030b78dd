#include "platform/desktop/scale_factor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/echo_text.h"
#include "platform/translation.h"

namespace {

// The largest side of a window, in device pixels, that X11 (16-bit sizes, signed where Qt
// keeps them) lets a client make.
constexpr double kLargestWindowSide = 32767;
// Below half a device pixel per pixel, a one-pixel line, such as a ball's outline or a dot
// of its track, rounds to nothing.
constexpr double kSmallestScaleFactor = 0.5;

std::string_view Trimmed(std::string_view value) {
    const std::string_view blanks = " \t\n\r\f\v";  // Qt reads the number between them
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// A factor as a message shows it: three significant digits, as "%.3g" writes them.
std::string Shown(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", factor);
    return text;
}

std::string OutsideRange(const std::string& named, const TScaleFactorRange& range) {
    return Substitute(Translate("CommandLine",
                                "%1 gives a scale factor the window cannot be drawn at: give one "
                                "from %2 to %3"),
                      {named, Shown(range.smallest), Shown(range.largest)});
}

bool Inside(double factor, const TScaleFactorRange& range) {
    return factor >= range.smallest && factor <= range.largest;
}

}  // namespace

TScaleFactorRange DrawableScaleFactors(int width, int height) {
    return {kSmallestScaleFactor, kLargestWindowSide / std::max({width, height, 1})};
}

std::optional<std::string> ScaleFactorProblem(std::string_view value,
                                              const TScaleFactorRange& range) {
    std::string_view number = Trimmed(value);
    if (number.empty()) {
        return std::nullopt;
    }
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') {
        number.remove_prefix(1);  // Qt takes a plus; from_chars does not
    }
    double factor = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), factor);
    const std::string named = "QT_SCALE_FACTOR=" + EchoText(value);
    if (error == std::errc::result_out_of_range) {
        return Substitute(
            Translate("CommandLine", "%1 is out of range: give a scale factor such as 1.5"),
            {named});
    }
    if (error != std::errc() || end != number.data() + number.size()) {
        return Substitute(
            Translate("CommandLine", "%1 is not a number: give a scale factor such as 1.5"),
            {named});
    }
    if (!std::isfinite(factor) || !(factor > 0)) {
        return Substitute(
            Translate("CommandLine",
                      "%1 is no scale factor Qt can use: give a positive number such as 1.5"),
            {named});
    }
    if (!Inside(factor, range)) {
        return OutsideRange(named, range);
    }
    return std::nullopt;
}

std::optional<std::string> FontDpiProblem(std::string_view value, const TScaleFactorRange& range) {
    const std::string_view number = Trimmed(value);
    long long dpi = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), dpi);
    const std::string named = "QT_FONT_DPI=" + EchoText(value);
    if (error == std::errc::result_out_of_range) {
        return OutsideRange(named, range);
    }
    if (error != std::errc() || end != number.data() + number.size() || dpi == 0) {
        return std::nullopt;  // Qt reads no number here, and keeps the screen's own DPI
    }
    // 96 dots per inch is a scale factor of 1.
    if (!Inside(static_cast<double>(dpi) / 96, range)) {
        return OutsideRange(named, range);
    }
    return std::nullopt;
}

std::optional<std::string> ScreenScaleProblem(double factor, const TScaleFactorRange& range,
                                              std::string_view setBy) {
    if (Inside(factor, range)) {
        return std::nullopt;
    }
    const std::string given =
        setBy.empty() ? Translate("CommandLine", "the screen's DPI") : std::string(setBy);
    return Substitute(Translate("CommandLine",
                                "the scale factor %1, from %2, is one the window cannot be drawn "
                                "at: give settings for one from %3 to %4"),
                      {Shown(factor), given, Shown(range.smallest), Shown(range.largest)});
}

std::string ScaleSettings() {
    std::string settings;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && !Trimmed(value).empty()) {
            settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + EchoText(value);
        }
    }
    return settings;
}
