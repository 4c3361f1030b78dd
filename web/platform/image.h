#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/control.h"
#include "platform/notify_event.h"
#include "platform/raster.h"

class TCanvas;

/// A control that shows a bitmap from its top-left corner in a <canvas>, one device pixel per
/// bitmap pixel: on a screen or zoom of more device pixels per CSS pixel, scaled up by a whole
/// number, without smoothing. The bitmap is created at the control's size, white, the first
/// time Canvas is used. A screen reader sees an image with the control's name and description.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;

    TCanvas& Canvas();

    /// Gives the bitmap a new size in pixels; the part both sizes share keeps its pixels.
    void SetBitmapSize(int width, int height);

    bool HasBitmap() const { return canvas_ != nullptr; }
    int BitmapWidth() const { return bitmapWidth_; }
    int BitmapHeight() const { return bitmapHeight_; }

    /// The pixels, 0xAABBGGRR: the bytes red, green, blue, alpha, as the page's ImageData.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

    TNotifyEvent OnResize;

    /// Marks a rectangle of the bitmap as changed.
    void Changed(const raster::TPixelRect& rect);
    /// Copies what changed since the last copy to the page, in one call.
    void Flush();

    /// Copies every image's changes: after each handler.
    static void FlushAll();

    raster::TPixelBuffer Buffer();

private:
    std::vector<std::uint32_t> pixels_;
    int bitmapWidth_ = 0, bitmapHeight_ = 0;
    raster::TPixelRect dirty_;
    std::unique_ptr<TCanvas> canvas_;
};
