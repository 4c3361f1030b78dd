/*
 * Holds each image's pixels in the program's memory and copies them to its canvas element in
 * batches. TCanvas draws into that buffer and hands the rectangle it touched to Changed, which
 * widens a single dirty rectangle. Flush sends this rectangle to the page and empties it, and
 * FlushAll does so for every listed image. The bitmap and its TCanvas come into being together, at
 * the first call of Canvas or SetBitmapSize.
 */
#include "platform/image.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/dom.h"

namespace {

std::vector<TImage*>& Images() {
    static std::vector<TImage*> images;
    return images;
}

// The pixel value of a colour: TColor is red in the low byte, as ImageData's bytes are.
std::uint32_t PixelOf(TColor color) {
    // The one system colour a field might be painted with: the face of dialogs.
    if ((color & clSystemColor) == clSystemColor) {
        return 0xFFF0F0F0u;
    }
    // The top byte is alpha, set to opaque: red, 0x0000FF, becomes 0xFF0000FF.
    return 0xFF000000u | (color & 0xFFFFFFu);
}

// The smallest rectangle around both. Right and Bottom are the last pixel inside, hence the + 1:
// columns 2 to 4 and column 7 give left 2, width 7 - 2 + 1 = 6. An empty rectangle is passed over,
// as its corner would stretch the result.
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

TImage::TImage(TWinControl* parent) : TControl(parent, "canvas") {
    sf_attr(Element(), "role", "img");
    Images().push_back(this);
}

TImage::~TImage() {
    Images().erase(std::find(Images().begin(), Images().end(), this));
}

TCanvas& TImage::Canvas() {
    if (canvas_ == nullptr) {
        // Creates canvas_ even for a control of size 0 by 0, so the dereference below holds.
        SetBitmapSize(Width(), Height());
    }
    return *canvas_;
}

void TImage::SetBitmapSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Without the test of canvas_, a first call with 0 by 0 would match the initial sizes and
    // return with no TCanvas made.
    if (canvas_ != nullptr && width == bitmapWidth_ && height == bitmapHeight_) {
        return;
    }
    std::vector<std::uint32_t> resized(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    // Copied row by row because the row length changes: from 4 to 6 columns, row 2 moves from
    // index 8 to index 12. What the old bitmap does not cover stays white.
    const int rows = std::min(height, bitmapHeight_);
    const int columns = std::min(width, bitmapWidth_);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * bitmapWidth_, columns,
                    resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_ = std::move(resized);
    bitmapWidth_ = width;
    bitmapHeight_ = height;
    if (canvas_ == nullptr) {
        canvas_ = std::make_unique<TCanvas>(*this);
    }
    sf_canvas_size(Element(), width, height);
    // Setting the size of a canvas element clears it, so the whole bitmap has to be sent again.
    dirty_ = {0, 0, width, height};
}

// The pointer holds only until the next SetBitmapSize that changes the size, which replaces the
// vector.
raster::TPixelBuffer TImage::Buffer() {
    return {pixels_.data(), bitmapWidth_, bitmapHeight_, bitmapWidth_};
}

void TImage::Changed(const raster::TPixelRect& rect) {
    dirty_ = United(dirty_, rect);
}

void TImage::Flush() {
    if (dirty_.Empty()) {
        return;
    }
    sf_canvas_put(Element(), pixels_.data(), bitmapWidth_, bitmapHeight_, dirty_.left, dirty_.top,
                  dirty_.width, dirty_.height);
    dirty_ = {};
}

void TImage::FlushAll() {
    for (TImage* image : Images()) {
        image->Flush();
    }
}

raster::TInk TCanvas::Ink() const {
    return {Pen.Style != psClear, Brush.Style != bsClear, Pen.Mode == pmNotXor,
            PixelOf(Pen.Color),   PixelOf(Brush.Color),   Pen.Width};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    image_.Changed(raster::Rectangle(image_.Buffer(), x1, y1, x2, y2, Ink()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    image_.Changed(raster::Ellipse(image_.Buffer(), x1, y1, x2, y2, Ink()));
}

TColor TCanvas::Pixel(int x, int y) const {
    const raster::TPixelBuffer buffer = image_.Buffer();
    if (!raster::Contains(buffer, x, y)) {
        return clInvalidPixel;
    }
    return raster::At(buffer, x, y) & 0xFFFFFFu;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    const raster::TPixelBuffer buffer = image_.Buffer();
    if (!raster::Contains(buffer, x, y)) {
        return;
    }
    // Written without Ink, so the pen's mode has no say: under pmNotXor too the pixel gets the
    // plain colour.
    raster::At(buffer, x, y) = PixelOf(color);
    image_.Changed({x, y, 1, 1});
}

int TCanvas::Width() const {
    return image_.BitmapWidth();
}

int TCanvas::Height() const {
    return image_.BitmapHeight();
}
