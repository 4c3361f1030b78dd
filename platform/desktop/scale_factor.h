#pragma once
// The scale factor read before Qt reads it, and once more as Qt has worked it out: values Qt
// cannot draw a window at leave it with no window, a black one, or one of gigabytes, and no
// word, so the program refuses them itself.

#include <optional>
#include <string>
#include <string_view>

/// The scale factors (device pixels per pixel) a window can be drawn at.
struct TScaleFactorRange {
    double smallest = 0;  ///< the least factor that still draws every pixel
    double largest = 0;   ///< the greatest factor at which the window can still be made
};

/// The range for a window of `width` × `height` pixels: from 0.5, below which a line one
/// pixel wide rounds to no device pixel at all, to the factor at which the window's longer
/// side reaches 32767 device pixels, the largest window X11 can make and Qt's xcb plugin
/// accepts.
TScaleFactorRange DrawableScaleFactors(int width, int height);

/// What is wrong with `value` as QT_SCALE_FACTOR (0, a negative number, nan, inf, anything
/// that is not a number, a factor outside `range`), in a phrase that names the variable and
/// the value as given; nothing when Qt can use it. An empty value is as none: Qt ignores it.
std::optional<std::string> ScaleFactorProblem(std::string_view value,
                                              const TScaleFactorRange& range);

/// The same for QT_FONT_DPI, the dots per inch Qt takes for the screen, where 96 is a factor
/// of 1. A value that is not a whole number, or 0, Qt ignores, and so does this.
std::optional<std::string> FontDpiProblem(std::string_view value, const TScaleFactorRange& range);

/// The factor Qt has worked out for the screen, from whatever set it (these variables, the
/// screen's own DPI, QT_SCREEN_SCALE_FACTORS), outside `range`: a phrase that gives the
/// factor and `setBy`, the settings that were given ("QT_SCALE_FACTOR=2, QT_FONT_DPI=960"),
/// or the screen's when there are none; nothing when it is inside.
std::optional<std::string> ScreenScaleProblem(double factor, const TScaleFactorRange& range,
                                              std::string_view setBy);

/// The scale settings the environment gives, as a message names them ("QT_SCALE_FACTOR=2,
/// QT_FONT_DPI=960"), each value made safe to show; empty when there are none.
std::string ScaleSettings();

/// The factor Qt draws the primary screen at, once the application object exists (1 before):
/// the product of every setting above and the screen's own DPI.
double ScreenScaleFactor();
