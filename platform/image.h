#pragma once

#include <memory>
#include <utility>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/notify_event.h"

/// A control that shows a bitmap from its top-left corner, unscaled, and repaints itself from
/// it. The bitmap is created at the control's size, white, the first time Canvas is used;
/// later changes of the control's size leave it as it is (OnResize may fit it). It is never
/// larger than MaxBitmapSize: beyond that the control shows its parent's background.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;

    /// The canvas of the bitmap; the first call creates the bitmap.
    TCanvas& Canvas();

    /// Gives the bitmap a new size in pixels, at most MaxBitmapSize, creating it if there is
    /// none. The part that both sizes share keeps its pixels; new pixels are white.
    void SetBitmapSize(int width, int height);

    /// The largest bitmap, width and height in pixels: the size of the virtual desktop (all
    /// screens), or 16384 × 16384 where that is not known.
    static std::pair<int, int> MaxBitmapSize();

    /// Whether the bitmap exists yet.
    bool HasBitmap() const { return canvas_ != nullptr; }
    int BitmapWidth() const;   ///< in pixels, 0 before the bitmap exists
    int BitmapHeight() const;  ///< in pixels, 0 before the bitmap exists

    /// Run after the control's size has changed, the window being resized included.
    TNotifyEvent OnResize;

private:
    /// Gives the backend's bitmap the size (already within MaxBitmapSize), making it white
    /// at first; returns what the canvas draws on.
    TCanvasSurface& ResizeBitmap(int width, int height);

    std::unique_ptr<TCanvas> canvas_;
};
