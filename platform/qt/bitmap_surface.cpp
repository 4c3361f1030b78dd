#include <QImage>
#include <QRect>
#include <QWidget>

#include <cmath>

#include "platform/qt/bitmap_surface.h"
#include "platform/qt/qt_color.h"

namespace platform_qt {

raster::TPixelBuffer BitmapSurface::Pixels() {
    return {reinterpret_cast<std::uint32_t*>(bitmap_.bits()), bitmap_.width(), bitmap_.height(),
            bitmap_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))};
}

std::uint32_t BitmapSurface::PixelOf(TColor color) const {
    return platform_detail::ToQColor(color).rgb();
}

TColor BitmapSurface::ColorOf(std::uint32_t pixel) const {
    return platform_detail::FromRgb32(pixel);
}

void BitmapSurface::Changed(const raster::TPixelRect& changed) {
    if (shownOn_ == nullptr) {
        return;
    }
    const QRect rect(changed.left, changed.top, changed.width, changed.height);
    // At a fractional device pixel ratio Qt rounds the rectangle to device pixels, and a
    // device pixel that the rectangle only partly covers may be left out of the repaint
    // though its colour comes from inside it: one more pixel on each side covers it.
    const qreal ratio = shownOn_->devicePixelRatioF();
    shownOn_->update(ratio == std::floor(ratio) ? rect : rect.adjusted(-1, -1, 1, 1));
}

}  // namespace platform_qt
