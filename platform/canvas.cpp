// The canvas of every backend: the rasteriser over the backend's bitmap.
#include "platform/canvas.h"

// A const method can call the non-const Pixels() because surface_ is a reference, and const does
// not reach through it.
int TCanvas::Width() const {
    return surface_.Pixels().width;
}
int TCanvas::Height() const {
    return surface_.Pixels().height;
}

// Built afresh for each shape, so a change to Pen or Brush takes effect from the next one.
raster::TInk TCanvas::Ink() const {
    return {Pen.Style != psClear,        Brush.Style != bsClear,        Pen.Mode == pmNotXor,
            surface_.PixelOf(Pen.Color), surface_.PixelOf(Brush.Color), Pen.Width};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The rasteriser returns the rectangle it touched, which Changed passes on for repainting.
    Changed(raster::Rectangle(surface_.Pixels(), x1, y1, x2, y2, Ink()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changed(raster::Ellipse(surface_.Pixels(), x1, y1, x2, y2, Ink()));
}

TColor TCanvas::Pixel(int x, int y) const {
    const raster::TPixelBuffer pixels = surface_.Pixels();
    if (!raster::Contains(pixels, x, y)) {
        return clInvalidPixel;
    }
    return surface_.ColorOf(raster::At(pixels, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    const raster::TPixelBuffer pixels = surface_.Pixels();
    if (!raster::Contains(pixels, x, y)) {
        return;
    }
    // Bypasses Ink(), so pmNotXor does not combine the colour with the old pixel.
    raster::At(pixels, x, y) = surface_.PixelOf(color);
    Changed({x, y, 1, 1});
}

void TCanvas::Changed(const raster::TPixelRect& rect) {
    // An empty rectangle asks the surface for no repaint.
    if (!rect.Empty()) {
        surface_.Changed(rect);
    }
}
