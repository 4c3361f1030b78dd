#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace raster {

namespace {

// The box between two corners given in any order: the pixels from the smaller coordinates
// up to, not including, the larger. Corners far outside any bitmap are brought in to where
// the box's arithmetic cannot overflow; the same corners always give the same shape.
TPixelRect BoxOf(int x1, int y1, int x2, int y2) {
    constexpr int kFar = 1 << 29;
    x1 = std::clamp(x1, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    x2 = std::clamp(x2, -kFar, kFar);
    y2 = std::clamp(y2, -kFar, kFar);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

TPixelRect Intersected(const TPixelRect& a, const TPixelRect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (a.Empty() || b.Empty() || right < left || bottom < top) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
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
    RectangleRows(const TPixelRect& box, int inset)
        : box_(box),
          innerLeft_(box.left + inset),
          innerTop_(box.top + inset),
          innerRight_(box.Right() - inset),
          innerBottom_(box.Bottom() - inset),
          // A rectangle no wider or higher than two pens has no interior.
          hasInterior_(innerLeft_ <= innerRight_ && innerTop_ <= innerBottom_) {}

    RowSpans At(int y) const {
        RowSpans row;
        if (hasInterior_ && y >= innerTop_ && y <= innerBottom_) {
            row.fillFirst = innerLeft_;
            row.fillLast = innerRight_;
        }
        row.shapeFirst = box_.left;
        row.shapeLast = box_.Right();
        return row;
    }

private:
    TPixelRect box_;
    int innerLeft_, innerTop_, innerRight_, innerBottom_;
    bool hasInterior_;
};

// The rows of the ellipse inscribed in a box, and of the one inside it that the outline
// leaves, `inset` pixels in on every side. The test runs in coordinates relative to the
// box, so the same shape covers the same pixels wherever it lies and however the bitmap
// clips it, and it is exactly symmetric about both axes. A pixel is fill inside the inner
// ellipse, else outline inside the whole one.
class EllipseRows {
public:
    EllipseRows(const TPixelRect& box, int inset)
        : left_(box.left),
          top_(box.top),
          width_(box.width),
          a_(box.width / 2.0L),
          b_(box.height / 2.0L),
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

// Writes a shape's rows where they lie in `touched`, each pixel once, by the pen or by the
// brush: in pmNotXor a second write would not undo itself when the shape is drawn again.
template <typename Rows>
void WriteRows(const TPixelBuffer& buffer, const TPixelRect& touched, const Rows& rows,
               const TInk& ink) {
    const int clipLeft = touched.left;
    const int clipRight = touched.Right();
    const bool notXor = ink.notXor;
    for (int y = touched.top; y <= touched.Bottom(); ++y) {
        std::uint32_t* row = &At(buffer, 0, y);
        const auto put = [&](int first, int last, std::uint32_t colour) {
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

template <typename Rows>
TPixelRect Draw(const TPixelBuffer& buffer, int x1, int y1, int x2, int y2, const TInk& ink) {
    const TPixelRect box = BoxOf(x1, y1, x2, y2);
    const TPixelRect touched = Intersected(box, {0, 0, buffer.width, buffer.height});
    if (touched.Empty()) {
        return {};
    }
    // The outline lies inside the box, penWidth pixels wide; the fill is what it encloses.
    // Without an outline the fill covers the whole shape.
    WriteRows(buffer, touched, Rows(box, ink.outline ? std::max(ink.penWidth, 1) : 0), ink);
    return touched;
}

}  // namespace

TPixelRect Rectangle(const TPixelBuffer& buffer, int x1, int y1, int x2, int y2, const TInk& ink) {
    return Draw<RectangleRows>(buffer, x1, y1, x2, y2, ink);
}

TPixelRect Ellipse(const TPixelBuffer& buffer, int x1, int y1, int x2, int y2, const TInk& ink) {
    return Draw<EllipseRows>(buffer, x1, y1, x2, y2, ink);
}

void CopyOverlap(const TPixelBuffer& from, const TPixelBuffer& to) {
    const int rows = std::min(from.height, to.height);
    const int columns = std::min(from.width, to.width);
    if (rows <= 0 || columns <= 0) {
        return;
    }
    for (int y = 0; y < rows; ++y) {
        std::copy_n(from.pixels + y * from.stride, columns, to.pixels + y * to.stride);
    }
}

int TDeviceGrid::Source(int device) const {
    return static_cast<int>(std::floor((device + 0.5) / ratio));
}

int TDeviceGrid::First(int logical) const {
    return static_cast<int>(std::floor(logical * ratio));
}

TPixelRect TDeviceGrid::Touched(const TPixelRect& part, int width, int height) const {
    if (part.Empty()) {
        return {};
    }
    const auto end = [this](int logical) { return static_cast<int>(std::ceil(logical * ratio)); };
    const int left = std::max(First(part.left), 0);
    const int top = std::max(First(part.top), 0);
    const int right = std::min(end(part.left + part.width), First(width));
    const int bottom = std::min(end(part.top + part.height), First(height));
    if (left >= right || top >= bottom) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void TDeviceGrid::Draw(const TPixelBuffer& from, const TPixelBuffer& to, int left, int top) const {
    // Each device column's source column once, for every row.
    std::vector<int> columns(static_cast<std::size_t>(std::max(to.width, 0)));
    for (std::size_t x = 0; x < columns.size(); ++x) {
        columns[x] = Source(left + static_cast<int>(x));
    }
    for (int y = 0; y < to.height; ++y) {
        const std::uint32_t* source = from.pixels + Source(top + y) * from.stride;
        std::uint32_t* row = to.pixels + y * to.stride;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            row[x] = source[columns[x]];
        }
    }
}

}  // namespace raster
