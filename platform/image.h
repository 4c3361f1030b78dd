#pragma once

#include <memory>

#include "platform/control.h"
#include "platform/notify_event.h"

class QImage;
class TCanvas;

/// A control that shows a bitmap from its top-left corner, unscaled, and repaints itself from
/// it. The bitmap is created at the control's size, white, the first time Canvas is used;
/// later changes of the control's size leave it as it is (OnResize may fit it).
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;

    /// The canvas of the bitmap; the first call creates the bitmap.
    TCanvas& Canvas();

    /// Gives the bitmap a new size in pixels, creating it if there is none. The part that
    /// both sizes share keeps its pixels; new pixels are white.
    void SetBitmapSize(int width, int height);

    /// Whether the bitmap exists yet.
    bool HasBitmap() const { return bitmap_ != nullptr; }
    int BitmapWidth() const;   ///< in pixels, 0 before the bitmap exists
    int BitmapHeight() const;  ///< in pixels, 0 before the bitmap exists

    /// The bitmap, nullptr before it exists; for the platform layer and for tests.
    const QImage* Bitmap() const { return bitmap_.get(); }

    /// Run after the control's size has changed, the window being resized included.
    TNotifyEvent OnResize;

private:
    platform_detail::EventWatcher* resizeWatcher_;  // owned by the widget; removed before this goes
    std::unique_ptr<QImage> bitmap_;
    std::unique_ptr<TCanvas> canvas_;
};
