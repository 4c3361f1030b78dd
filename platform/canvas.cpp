#include "platform/canvas.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/qt_color.h"

namespace {

QRgb PixelOf(TColor color) {
    return platform_detail::ToQColor(color).rgb();
}

// Which part of a shape covers a pixel, decided at the pixel's centre.
enum class Cover { None, Outline, Fill };

// An ellipse inscribed in a box `width` × `height` pixels, and the one inside it that the
// outline leaves, `inset` pixels in on every side. Coordinates are relative to the box, so
// the same shape covers the same pixels wherever it lies and however the bitmap clips it,
// and the test is exactly symmetric about both axes. (Qt's aliased ellipse fill is not: it
// drops the top row of a disc and keeps the bottom one.)
class EllipseCover {
public:
    EllipseCover(int width, int height, int inset)
        : a_(width / 2.0L), b_(height / 2.0L), innerA_(a_ - inset), innerB_(b_ - inset) {}

    Cover At(int x, int y) const {
        const long double dx = x + 0.5L - a_;
        const long double dy = y + 0.5L - b_;
        if (innerA_ > 0 && innerB_ > 0 && Inside(dx / innerA_, dy / innerB_)) {
            return Cover::Fill;
        }
        return Inside(dx / a_, dy / b_) ? Cover::Outline : Cover::None;
    }

private:
    static bool Inside(long double u, long double v) { return u * u + v * v <= 1.0L; }

    long double a_, b_, innerA_, innerB_;
};

}  // namespace

TCanvas::TCanvas(QImage& bitmap, QWidget* surface) : bitmap_(bitmap), surface_(surface) {}

int TCanvas::Width() const {
    return bitmap_.width();
}
int TCanvas::Height() const {
    return bitmap_.height();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Combine(x1, y1, x2, y2, false);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Combine(x1, y1, x2, y2, true);
}

void TCanvas::Combine(int x1, int y1, int x2, int y2, bool ellipse) {
    // Corners far outside any bitmap are brought in to where the rectangle's arithmetic
    // cannot overflow; the same corners always give the same shape.
    constexpr int kFar = 1 << 29;
    x1 = std::clamp(x1, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    x2 = std::clamp(x2, -kFar, kFar);
    y2 = std::clamp(y2, -kFar, kFar);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    const QRect shape(left, top, width, height);
    const QRect touched = shape & bitmap_.rect();
    if (touched.isEmpty()) {
        return;
    }
    const bool outline = Pen.Style != psClear;
    const bool fill = Brush.Style != bsClear;
    // The outline lies inside the bounding rectangle, Pen.Width pixels wide; the fill is
    // what it encloses. Without an outline the fill covers the whole shape.
    const int inset = outline ? std::max(Pen.Width, 1) : 0;
    const EllipseCover ellipseCover(width, height, inset);
    // A rectangle no wider or higher than two pens has no interior. (QRect::contains would
    // turn the negative size of `inner` round and find one.)
    const QRect inner = shape.adjusted(inset, inset, -inset, -inset);
    const bool hasInterior = inner.isValid();

    const QRgb penPixel = PixelOf(Pen.Color);
    const QRgb brushPixel = PixelOf(Brush.Color);
    const bool notXor = Pen.Mode == pmNotXor;
    for (int y = touched.top(); y <= touched.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap_.scanLine(y));
        for (int x = touched.left(); x <= touched.right(); ++x) {
            Cover cover = Cover::Fill;
            if (ellipse) {
                cover = ellipseCover.At(x - left, y - top);
            } else if (!hasInterior || !inner.contains(x, y)) {
                cover = Cover::Outline;
            }
            // Each pixel is written once, by the pen or by the brush: in pmNotXor a second
            // write would not undo itself when the shape is drawn again.
            QRgb colour = 0;
            if (cover == Cover::Fill && fill) {
                colour = brushPixel;
            } else if (cover == Cover::Outline && outline) {
                colour = penPixel;
            } else {
                continue;
            }
            row[x] = notXor ? 0xFF000000u | (~(row[x] ^ colour) & 0x00FFFFFFu) : colour;
        }
    }
    Changed(touched);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!bitmap_.rect().contains(x, y)) {
        return clInvalidPixel;
    }
    return platform_detail::FromRgb32(bitmap_.pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!bitmap_.rect().contains(x, y)) {
        return;
    }
    reinterpret_cast<QRgb*>(bitmap_.scanLine(y))[x] = PixelOf(color);
    Changed(QRect(x, y, 1, 1));
}

void TCanvas::Changed(const QRect& rect) {
    if (surface_ != nullptr) {
        surface_->update(rect);
    }
}
