#include "platform/canvas.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/detail/qt_color.h"

namespace {

QRgb PixelOf(TColor color) {
    return platform_detail::ToQColor(color).rgb();
}

// The box between two corners given in any order: the pixels from the smaller coordinates
// up to, not including, the larger. Corners far outside any bitmap are brought in to where
// the box's arithmetic cannot overflow; the same corners always give the same shape.
QRect BoxOf(int x1, int y1, int x2, int y2) {
    constexpr int kFar = 1 << 29;
    x1 = std::clamp(x1, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    x2 = std::clamp(x2, -kFar, kFar);
    y2 = std::clamp(y2, -kFar, kFar);
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

/// The columns of one bitmap row that a shape covers, [first, last]; none when first >
/// last. The fill's, and the whole shape's: its outline is the shape's columns where the
/// fill is not.
struct RowSpans {
    int fillFirst = 0;
    int fillLast = -1;
    int shapeFirst = 0;
    int shapeLast = -1;
};

// The rows of a rectangle whose outline lies inside its box, `inset` pixels wide.
class RectangleRows {
public:
    RectangleRows(const QRect& box, int inset)
        : box_(box),
          inner_(box.adjusted(inset, inset, -inset, -inset)),
          // A rectangle no wider or higher than two pens has no interior. (QRect::contains
          // would turn the negative size of `inner_` round and find one.)
          hasInterior_(inner_.isValid()) {}

    RowSpans At(int y) const {
        RowSpans row;
        if (hasInterior_ && y >= inner_.top() && y <= inner_.bottom()) {
            row.fillFirst = inner_.left();
            row.fillLast = inner_.right();
        }
        row.shapeFirst = box_.left();
        row.shapeLast = box_.right();
        return row;
    }

private:
    QRect box_;
    QRect inner_;
    bool hasInterior_;
};

// The rows of the ellipse inscribed in a box, and of the one inside it that the outline
// leaves, `inset` pixels in on every side. The test runs in coordinates relative to the
// box, so the same shape covers the same pixels wherever it lies and however the bitmap
// clips it, and it is exactly symmetric about both axes. (Qt's aliased ellipse fill is not:
// it drops the top row of a disc and keeps the bottom one.) A pixel is fill inside the inner
// ellipse, else outline inside the whole one.
class EllipseRows {
public:
    EllipseRows(const QRect& box, int inset)
        : left_(box.left()),
          top_(box.top()),
          width_(box.width()),
          a_(box.width() / 2.0L),
          b_(box.height() / 2.0L),
          innerA_(a_ - inset),
          innerB_(b_ - inset) {}

    RowSpans At(int y) const {
        const long double dy = (y - top_) + 0.5L - b_;
        RowSpans row;
        if (innerA_ > 0 && innerB_ > 0) {
            Span(innerA_, dy / innerB_, row.fillFirst, row.fillLast);
        }
        Span(a_, dy / b_, row.shapeFirst, row.shapeLast);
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
            first = left_ + low;
            last = left_ + width_ - 1 - low;
        }
    }

    int left_, top_, width_;
    long double a_, b_, innerA_, innerB_;
};

// What a shape's pixels are written with: which parts, their colours and the mode.
struct Ink {
    bool outline, fill, notXor;
    QRgb pen, brush;
};

// Writes a shape's rows where they lie in `touched`, each pixel once, by the pen or by the
// brush: in pmNotXor a second write would not undo itself when the shape is drawn again.
template <typename Rows>
void WriteRows(QImage& bitmap, const QRect& touched, const Rows& rows, const Ink ink) {
    const int clipLeft = touched.left();
    const int clipRight = touched.right();
    const bool notXor = ink.notXor;
    for (int y = touched.top(); y <= touched.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const auto put = [&](int first, int last, QRgb colour) {
            first = std::max(first, clipLeft);
            last = std::min(last, clipRight);
            for (int x = first; x <= last; ++x) {
                row[x] = notXor ? 0xFF000000u | (~(row[x] ^ colour) & 0x00FFFFFFu) : colour;
            }
        };
        const RowSpans span = rows.At(y);
        const bool hasFill = span.fillFirst <= span.fillLast;
        if (ink.fill && hasFill) {
            put(span.fillFirst, span.fillLast, ink.brush);
        }
        if (ink.outline && !hasFill) {
            put(span.shapeFirst, span.shapeLast, ink.pen);
        } else if (ink.outline) {
            put(span.shapeFirst, std::min(span.shapeLast, span.fillFirst - 1), ink.pen);
            put(std::max(span.shapeFirst, span.fillLast + 1), span.shapeLast, ink.pen);
        }
    }
}

}  // namespace

TCanvas::TCanvas(QImage& bitmap, QWidget* surface) : bitmap_(bitmap), surface_(surface) {}

int TCanvas::Width() const {
    return bitmap_.width();
}
int TCanvas::Height() const {
    return bitmap_.height();
}

template <typename Rows>
void TCanvas::Draw(int x1, int y1, int x2, int y2) {
    const QRect box = BoxOf(x1, y1, x2, y2);
    const QRect touched = box & bitmap_.rect();
    if (touched.isEmpty()) {
        return;
    }
    const Ink ink{Pen.Style != psClear, Brush.Style != bsClear, Pen.Mode == pmNotXor,
                  PixelOf(Pen.Color), PixelOf(Brush.Color)};
    // The outline lies inside the box, Pen.Width pixels wide; the fill is what it encloses.
    // Without an outline the fill covers the whole shape.
    WriteRows(bitmap_, touched, Rows(box, ink.outline ? std::max(Pen.Width, 1) : 0), ink);
    Changed(touched);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Draw<RectangleRows>(x1, y1, x2, y2);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Draw<EllipseRows>(x1, y1, x2, y2);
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
