#pragma once
// A QImage as a canvas draws on it, for the desktop backend's image and for tests.

#include <cstdint>

#include "platform/canvas.h"

class QImage;
class QWidget;

namespace platform_qt {

/// Draws on `bitmap` (QImage::Format_RGB32, 0xffRRGGBB in 32-bit words), repainting what
/// changes on `shownOn` if given.
class BitmapSurface final : public TCanvasSurface {
public:
    BitmapSurface(QImage& bitmap, QWidget* shownOn) : bitmap_(bitmap), shownOn_(shownOn) {}
    BitmapSurface(const BitmapSurface&) = delete;
    BitmapSurface& operator=(const BitmapSurface&) = delete;

    raster::TPixelBuffer Pixels() override;
    std::uint32_t PixelOf(TColor color) const override;
    TColor ColorOf(std::uint32_t pixel) const override;
    void Changed(const raster::TPixelRect& rect) override;

private:
    QImage& bitmap_;
    QWidget* shownOn_;
};

}  // namespace platform_qt
