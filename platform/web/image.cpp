#include "platform/image.h"

#include <emscripten/emscripten.h>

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

// A <canvas> and its bitmap, 0xAABBGGRR pixels (the bytes red, green, blue, alpha, as the
// page's ImageData). The canvas holds device pixels, as many as the browser's zoom (or the
// screen) gives the bitmap, each showing the bitmap pixel under its centre, as the desktop
// shows it at a fractional scale factor; what changed goes to the page after each handler.
struct ImagePart final : platform_backend::ControlPart, TCanvasSurface {
    explicit ImagePart(TControl& image, TWinControl* parent)
        : ControlPart(image, parent, "canvas") {
        Images().push_back(this);
    }
    ~ImagePart() override { std::erase(Images(), this); }

    // The images of the page, for the copy after each handler.
    static std::vector<ImagePart*>& Images() {
        static std::vector<ImagePart*> images;
        return images;
    }

    raster::TPixelBuffer Pixels() override {
        return {pixels.data(), bitmapWidth, bitmapHeight, bitmapWidth};
    }
    std::uint32_t PixelOf(TColor color) const override { return PagePixelOf(color); }
    TColor ColorOf(std::uint32_t pixel) const override { return pixel & 0xFFFFFFu; }
    void Changed(const raster::TPixelRect& rect) override { dirty = United(dirty, rect); }

    // The canvas at the browser's ratio of device to CSS pixels now, all of it to be drawn.
    void Rescale() {
        grid.ratio = sf_device_ratio();
        sf_canvas_size(element, grid.First(bitmapWidth), grid.First(bitmapHeight), grid.ratio);
        dirty = {0, 0, bitmapWidth, bitmapHeight};
    }

    void Flush() {
        const raster::TPixelRect rect = grid.Touched(dirty, bitmapWidth, bitmapHeight);
        dirty = {};
        // In bands of rows, so that the device pixels in the program's memory stay few at any
        // zoom: a band holds whole rows up to 65536 device pixels wide (the field's at up to
        // 117 device pixels per field pixel), and of a wider bitmap each row's first 65536.
        static std::uint32_t band[1 << 16];
        constexpr int kBand = static_cast<int>(std::size(band));
        const int width = std::min(rect.width, kBand);
        const int rows = kBand / std::max(width, 1);
        for (int top = rect.top; top < rect.top + rect.height; top += rows) {
            const int height = std::min(rows, rect.top + rect.height - top);
            grid.Draw(Pixels(), {band, width, height, width}, rect.left, top);
            sf_canvas_put(element, band, width, height, rect.left, top);
        }
    }

    std::vector<std::uint32_t> pixels;
    int bitmapWidth = 0, bitmapHeight = 0;
    raster::TPixelRect dirty;
    raster::TDeviceGrid grid;
};

ImagePart& ImplOf(const TImage& image) {
    return platform_backend::Part<ImagePart>(image);
}

}  // namespace

// The browser's zoom (or the screen) changed the ratio of device to CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void sf_rescale() {
    for (ImagePart* image : ImagePart::Images()) {
        if (image->grid.ratio != sf_device_ratio()) {
            image->Rescale();
        }
    }
    platform_web::FlushImages();
}

void platform_web::FlushImages() {
    for (ImagePart* image : ImagePart::Images()) {
        image->Flush();
    }
}

TImage::TImage(TWinControl* parent)
    : TControl(parent, platform_backend::ControlPartPtr(new ImagePart(*this, parent))) {
    SetAccessibleRole(TAccessibleRole::Image);
}

TImage::~TImage() = default;

// The page does not know the screens: as large as a window system allows a bitmap.
std::pair<int, int> TImage::MaxBitmapSize() {
    constexpr int kUnknown = 16384;
    return {kUnknown, kUnknown};
}

TCanvasSurface& TImage::ResizeBitmap(int width, int height) {
    ImagePart& impl = ImplOf(*this);
    std::vector<std::uint32_t> resized(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    raster::CopyOverlap(impl.Pixels(), {resized.data(), width, height, width});
    impl.pixels = std::move(resized);
    impl.bitmapWidth = width;
    impl.bitmapHeight = height;
    impl.Rescale();
    return impl;
}

int TImage::BitmapWidth() const {
    return ImplOf(*this).bitmapWidth;
}
int TImage::BitmapHeight() const {
    return ImplOf(*this).bitmapHeight;
}
