#pragma once
// Internal to the platform layer: converting colour values to and from Qt's.

#include <QColor>
#include <QRgb>

#include "platform/color.h"

namespace platform_detail {

/// The opaque Qt colour of a colour value; system colours are taken from the application's
/// palette.
QColor ToQColor(TColor color);

/// The pixel value 0xffRRGGBB of a plain (non-system) colour value, for QImage::Format_RGB32.
constexpr QRgb ToRgb32(TColor color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

/// The colour value of an RGB32 pixel.
constexpr TColor FromRgb32(QRgb pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace platform_detail
