// What every backend's image shares: when the bitmap is made, and how large it may be.
#include "platform/image.h"

#include <algorithm>

TCanvas& TImage::Canvas() {
    if (canvas_ == nullptr) {
        SetBitmapSize(Width(), Height());
    }
    return *canvas_;
}

void TImage::SetBitmapSize(int width, int height) {
    // No more than a screen can show: a window made larger than every screen (a window
    // system allows 32767 × 32767) is clipped, as when it shrinks, not held in memory.
    const auto [maxWidth, maxHeight] = MaxBitmapSize();
    width = std::clamp(width, 0, maxWidth);
    height = std::clamp(height, 0, maxHeight);
    if (canvas_ != nullptr && BitmapWidth() == width && BitmapHeight() == height) {
        return;
    }
    TCanvasSurface& surface = ResizeBitmap(width, height);
    if (canvas_ == nullptr) {
        canvas_ = std::make_unique<TCanvas>(surface);
    }
}
