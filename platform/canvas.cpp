#include "platform/canvas.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cmath>
#include <cstdint>

#include "platform/detail/qt_color.h"
#include "platform/raster.h"

namespace {

QRgb PixelOf(TColor color) {
    return platform_detail::ToQColor(color).rgb();
}

// The bitmap as the rasteriser sees it: QImage::Format_RGB32 is 0xffRRGGBB in 32-bit words.
raster::TPixelBuffer BufferOf(QImage& bitmap) {
    return {reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
            bitmap.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))};
}

}  // namespace

TCanvas::TCanvas(QImage& bitmap, QWidget* surface) : bitmap_(bitmap), surface_(surface) {}

int TCanvas::Width() const {
    return bitmap_.width();
}
int TCanvas::Height() const {
    return bitmap_.height();
}

raster::TInk TCanvas::Ink() const {
    return {Pen.Style != psClear, Brush.Style != bsClear, Pen.Mode == pmNotXor,
            PixelOf(Pen.Color),   PixelOf(Brush.Color),   Pen.Width};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Changed(raster::Rectangle(BufferOf(bitmap_), x1, y1, x2, y2, Ink()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changed(raster::Ellipse(BufferOf(bitmap_), x1, y1, x2, y2, Ink()));
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!bitmap_.rect().contains(x, y)) {
        return clInvalidPixel;
    }
    return platform_detail::FromRgb32(bitmap_.pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!bitmap_.rect().contains(x, y)) {
        return;
    }
    raster::At(BufferOf(bitmap_), x, y) = PixelOf(color);
    Changed({x, y, 1, 1});
}

void TCanvas::Changed(const raster::TPixelRect& changed) {
    if (surface_ == nullptr || changed.Empty()) {
        return;
    }
    const QRect rect(changed.left, changed.top, changed.width, changed.height);
    // At a fractional device pixel ratio Qt rounds the rectangle to device pixels, and a
    // device pixel that the rectangle only partly covers may be left out of the repaint
    // though its colour comes from inside it: one more pixel on each side covers it.
    const qreal ratio = surface_->devicePixelRatioF();
    surface_->update(ratio == std::floor(ratio) ? rect : rect.adjusted(-1, -1, 1, 1));
}
