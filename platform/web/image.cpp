#include "platform/image.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

namespace {

// The pixel value of a colour: TColor is red in the low byte, as ImageData's bytes are.
std::uint32_t PagePixelOf(TColor color) {
    // The one system colour a field might be painted with: the face of dialogs.
    if ((color & clSystemColor) == clSystemColor) {
        return 0xFFF0F0F0u;
    }
    return 0xFF000000u | (color & 0xFFFFFFu);
}

raster::TPixelRect United(const raster::TPixelRect& a, const raster::TPixelRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.Right(), b.Right());
    const int bottom = std::max(a.Bottom(), b.Bottom());
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// A <canvas> and its bitmap, 0xAABBGGRR pixels (the bytes red, green, blue, alpha, as the
// page's ImageData), shown one device pixel per bitmap pixel: on a screen or zoom of more
// device pixels per CSS pixel, scaled up by a whole number, without smoothing. What changed
// goes to the page after each handler, in one call.
struct TImage::Impl final : platform_backend::ControlPart, TCanvasSurface {
    explicit Impl(TControl& image, TWinControl* parent) : ControlPart(image, parent, "canvas") {
        Images().push_back(this);
    }
    ~Impl() override { std::erase(Images(), this); }

    // The images of the page, for the copy after each handler.
    static std::vector<Impl*>& Images() {
        static std::vector<Impl*> images;
        return images;
    }

    raster::TPixelBuffer Pixels() override {
        return {pixels.data(), bitmapWidth, bitmapHeight, bitmapWidth};
    }
    std::uint32_t PixelOf(TColor color) const override { return PagePixelOf(color); }
    TColor ColorOf(std::uint32_t pixel) const override { return pixel & 0xFFFFFFu; }
    void Changed(const raster::TPixelRect& rect) override { dirty = United(dirty, rect); }

    void Flush() {
        if (dirty.Empty()) {
            return;
        }
        sf_canvas_put(element, pixels.data(), bitmapWidth, bitmapHeight, dirty.left, dirty.top,
                      dirty.width, dirty.height);
        dirty = {};
    }

    std::vector<std::uint32_t> pixels;
    int bitmapWidth = 0, bitmapHeight = 0;
    raster::TPixelRect dirty;
};

namespace {

TImage::Impl& ImplOf(const TImage& image) {
    return static_cast<TImage::Impl&>(image.Part());
}

}  // namespace

void platform_web::FlushImages() {
    for (TImage::Impl* image : TImage::Impl::Images()) {
        image->Flush();
    }
}

TImage::TImage(TWinControl* parent)
    : TControl(parent, platform_backend::ControlPartPtr(new Impl(*this, parent))) {
    SetAccessibleRole(TAccessibleRole::Image);
}

TImage::~TImage() = default;

// The page does not know the screens: as large as a window system allows a bitmap.
std::pair<int, int> TImage::MaxBitmapSize() {
    constexpr int kUnknown = 16384;
    return {kUnknown, kUnknown};
}

TCanvasSurface& TImage::ResizeBitmap(int width, int height) {
    Impl& impl = ImplOf(*this);
    std::vector<std::uint32_t> resized(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    raster::CopyOverlap(impl.Pixels(), {resized.data(), width, height, width});
    impl.pixels = std::move(resized);
    impl.bitmapWidth = width;
    impl.bitmapHeight = height;
    sf_canvas_size(impl.element, width, height);
    impl.dirty = {0, 0, width, height};
    return impl;
}

int TImage::BitmapWidth() const {
    return ImplOf(*this).bitmapWidth;
}
int TImage::BitmapHeight() const {
    return ImplOf(*this).bitmapHeight;
}
