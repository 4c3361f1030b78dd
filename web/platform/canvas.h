#pragma once

#include "platform/color.h"
#include "platform/pen.h"

class TImage;

namespace raster {
struct TInk;
}  // namespace raster

/// Drawing on an image's bitmap, with the desktop's rasteriser (platform/raster.h): the same
/// shapes cover the same pixels. Every change marks the rectangle it touched for the copy to
/// the page.
class TCanvas {
public:
    explicit TCanvas(TImage& image) : image_(image) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    int Width() const;
    int Height() const;

    static constexpr TColor clInvalidPixel = 0xFFFFFFFF;

private:
    raster::TInk Ink() const;

    TImage& image_;
};
