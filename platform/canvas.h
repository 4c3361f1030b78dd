#pragma once

#include "platform/color.h"
#include "platform/pen.h"

class QImage;
class QWidget;

namespace raster {
struct TInk;
struct TPixelRect;
}  // namespace raster

/// Drawing on a bitmap. A shape writes each pixel it covers once: with the pen where its
/// outline (Pen.Width pixels wide, inside the bounding rectangle) covers the pixel, else with
/// the brush, both in Pen.Mode. A pixel is covered when its centre lies in the shape. Pixels
/// outside the bitmap are dropped. Every change asks the surface showing the bitmap to repaint the
/// rectangle it touched, and only that.
class TCanvas {
public:
    /// Draws on `bitmap` (QImage::Format_RGB32), repainting changes on `surface` if given.
    TCanvas(QImage& bitmap, QWidget* surface);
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
    // The pixel work is the rasteriser's (platform/raster.h), shared with the browser's canvas.
    raster::TInk Ink() const;
    void Changed(const raster::TPixelRect& rect);

    QImage& bitmap_;
    QWidget* surface_;
};
