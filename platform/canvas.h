#pragma once

#include <cstdint>

#include "platform/color.h"
#include "platform/pen.h"
#include "platform/raster.h"

/// What a canvas draws on: a bitmap of the backend's, its pixels in the backend's order of
/// bytes, and the surface that shows it.
class TCanvasSurface {
public:
    /// The bitmap's pixels.
    virtual raster::TPixelBuffer Pixels() = 0;
    /// The pixel value of a colour; system colours as the backend shows them.
    virtual std::uint32_t PixelOf(TColor color) const = 0;
    /// The colour value of a pixel.
    virtual TColor ColorOf(std::uint32_t pixel) const = 0;
    /// A rectangle of the bitmap has changed: the surface shows it anew, and only it.
    virtual void Changed(const raster::TPixelRect& rect) = 0;

protected:
    ~TCanvasSurface() = default;
};

/// Drawing on a bitmap. A shape writes each pixel it covers once: with the pen where its
/// outline (Pen.Width pixels wide, inside the bounding rectangle) covers the pixel, else with
/// the brush, both in Pen.Mode. A pixel is covered when its centre lies in the shape. Pixels
/// outside the bitmap are dropped. Every change asks the surface showing the bitmap to repaint
/// the rectangle it touched, and only that.
class TCanvas {
public:
    /// Draws on the surface's bitmap.
    explicit TCanvas(TCanvasSurface& surface) : surface_(surface) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;      ///< the outline of the next shapes
    TBrush Brush;  ///< the fill of the next shapes

    /// The rectangle covering the pixels from (x1, y1) up to, not including, (x2, y2).
    void Rectangle(int x1, int y1, int x2, int y2);

    /// The ellipse inscribed in the rectangle from (x1, y1) up to, not including, (x2, y2).
    void Ellipse(int x1, int y1, int x2, int y2);

    /// The colour of a pixel, or clInvalidPixel outside the bitmap.
    TColor Pixel(int x, int y) const;

    /// Sets a pixel to a colour directly, whatever the pen mode; dropped outside the bitmap.
    void SetPixel(int x, int y, TColor color);

    int Width() const;   ///< of the bitmap, in pixels
    int Height() const;  ///< of the bitmap, in pixels

    /// What Pixel reads outside the bitmap.
    static constexpr TColor clInvalidPixel = 0xFFFFFFFF;

private:
    // The pixel work is the rasteriser's (platform/raster.h), the same for every backend.
    raster::TInk Ink() const;
    void Changed(const raster::TPixelRect& rect);

    TCanvasSurface& surface_;
};
