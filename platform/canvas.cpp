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

// An ellipse inscribed in a box `width` × `height` pixels, and the one inside it that the
// outline leaves, `inset` pixels in on every side. Coordinates are relative to the box, so
// the same shape covers the same pixels wherever it lies and however the bitmap clips it,
// and the test is exactly symmetric about both axes. (Qt's aliased ellipse fill is not: it
// drops the top row of a disc and keeps the bottom one.)
class EllipseCover {
public:
    EllipseCover(int width, int height, int inset)
        : width_(width),
          a_(width / 2.0L),
          b_(height / 2.0L),
          innerA_(a_ - inset),
          innerB_(b_ - inset) {}

    /// The columns of one row of the box that each ellipse covers, [first, last]; none
    /// when first > last. A pixel is Fill inside the inner ellipse, else Outline inside the
    /// whole one.
    struct Row {
        int fillFirst = 0;
        int fillLast = -1;
        int outerFirst = 0;
        int outerLast = -1;
    };

    Row At(int y) const {
        const long double dy = y + 0.5L - b_;
        Row row;
        if (innerA_ > 0 && innerB_ > 0) {
            Span(innerA_, dy / innerB_, row.fillFirst, row.fillLast);
        }
        Span(a_, dy / b_, row.outerFirst, row.outerLast);
        return row;
    }

private:
    static bool Inside(long double u, long double v) { return u * u + v * v <= 1.0L; }

    // The test at a pixel's centre holds, along a row, from some column of the left half up
    // to the middle, and again, mirrored exactly (dx of column width-1-x is -dx), from the
    // right edge: dividing and squaring a shrinking |dx| never gives a larger value. So
    // halving the left half finds that column in a few tests, to the same pixels as
    // testing each of them.
    void Span(long double semiAxis, long double v, int& first, int& last) const {
        const int half = (width_ + 1) / 2;  // the middle column of an odd width included
        int low = 0;
        int high = half;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            const long double dx = mid + 0.5L - a_;
            if (Inside(dx / semiAxis, v)) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        if (low < half) {
            first = low;
            last = width_ - 1 - low;
        }
    }

    int width_;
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
        // Writes the columns first..last of this row that the bitmap and the shape share.
        const auto put = [&](int first, int last, QRgb colour) {
            first = std::max(first, touched.left());
            last = std::min(last, touched.right());
            for (int x = first; x <= last; ++x) {
                row[x] = notXor ? 0xFF000000u | (~(row[x] ^ colour) & 0x00FFFFFFu) : colour;
            }
        };
        // The fill's columns, and the shape's: its outline is the shape's columns where the
        // fill is not. Each pixel is written once, by the pen or by the brush: in pmNotXor a
        // second write would not undo itself when the shape is drawn again.
        int fillFirst = 0;
        int fillLast = -1;
        int shapeFirst = 0;
        int shapeLast = -1;
        if (ellipse) {
            const EllipseCover::Row span = ellipseCover.At(y - top);
            fillFirst = left + span.fillFirst;
            fillLast = left + span.fillLast;
            shapeFirst = left + span.outerFirst;
            shapeLast = left + span.outerLast;
        } else {
            if (hasInterior && y >= inner.top() && y <= inner.bottom()) {
                fillFirst = inner.left();
                fillLast = inner.right();
            }
            shapeFirst = left;
            shapeLast = left + width - 1;
        }
        const bool hasFill = fillFirst <= fillLast;
        if (fill && hasFill) {
            put(fillFirst, fillLast, brushPixel);
        }
        if (outline && !hasFill) {
            put(shapeFirst, shapeLast, penPixel);
        } else if (outline) {
            put(shapeFirst, std::min(shapeLast, fillFirst - 1), penPixel);
            put(std::max(shapeFirst, fillLast + 1), shapeLast, penPixel);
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
