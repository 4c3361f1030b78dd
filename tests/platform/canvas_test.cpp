#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <set>
#include <utility>

#include "platform/canvas.h"
#include "platform/color.h"
#include "qt_test_support.h"

namespace {

QImage Bitmap(int width, int height, TColor fill) {
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(PixelOf(fill));
    return bitmap;
}

// A canvas as the field leaves it for the balls: pen 2 wide in pmNotXor, red brush.
void BallPen(TCanvas& canvas) {
    canvas.Pen.Width = 2;
    canvas.Pen.Mode = pmNotXor;
    canvas.Brush.Color = clRed;
}

// The pixels of one disc, by what covers them, found by drawing it on white: black where
// the outline covers the pixel, red where the fill does.
struct Coverage {
    std::set<std::pair<int, int>> outline, fill;
};

Coverage CoverageOf(const QRect& shape, int width, int height) {
    QImage bitmap = Bitmap(width, height, clWhite);
    CanvasOn on(bitmap);
    TCanvas& canvas = on.canvas;
    BallPen(canvas);
    canvas.Ellipse(shape.left(), shape.top(), shape.right() + 1, shape.bottom() + 1);
    Coverage coverage;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TColor c = ColorAt(bitmap, x, y);
            if (c == clBlack) {
                coverage.outline.insert({x, y});
            } else if (c == clRed) {
                coverage.fill.insert({x, y});
            } else {
                EXPECT_EQ(c, clWhite) << "pixel " << x << "," << y << " hit twice or wrongly";
            }
        }
    }
    return coverage;
}

}  // namespace

TEST(Canvas, DiscOnWhiteIsRedInsideABlackOutlineEachPixelWrittenOnce) {
    const Coverage disc = CoverageOf(QRect(10, 10, 44, 44), 64, 64);
    // No pixel came out cyan (outline and fill both on it) or anything but the three
    // colours (checked in CoverageOf); both parts exist, and the outline encloses the fill.
    ASSERT_FALSE(disc.outline.empty());
    ASSERT_FALSE(disc.fill.empty());
    for (const auto& [x, y] : disc.fill) {
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const std::pair<int, int> next{x + dx, y + dy};
            EXPECT_TRUE(disc.fill.contains(next) || disc.outline.contains(next))
                << "fill at " << x << "," << y << " touches the background";
        }
    }
    // Everything lies inside the bounding rectangle, touching all four sides.
    int left = 64, right = -1, top = 64, bottom = -1;
    for (const auto& [x, y] : disc.outline) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(10, 10, 44, 44));
}

struct NotXorCase {
    const char* name;
    TColor before;
    TColor underFill;
    TColor underOutline;
};

class CanvasNotXor : public testing::TestWithParam<NotXorCase> {};

TEST_P(CanvasNotXor, ColourTable) {
    const NotXorCase& c = GetParam();
    const QRect shape(6, 6, 30, 30);
    const Coverage disc = CoverageOf(shape, 42, 42);
    QImage bitmap = Bitmap(42, 42, c.before);
    CanvasOn on(bitmap);
    TCanvas& canvas = on.canvas;
    BallPen(canvas);
    canvas.Ellipse(6, 6, 36, 36);
    for (int y = 0; y < 42; ++y) {
        for (int x = 0; x < 42; ++x) {
            TColor expected = c.before;
            if (disc.outline.contains({x, y})) {
                expected = c.underOutline;
            } else if (disc.fill.contains({x, y})) {
                expected = c.underFill;
            }
            ASSERT_EQ(ColorAt(bitmap, x, y), expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RedDiscBlackPen, CanvasNotXor,
                         testing::Values(NotXorCase{"white", clWhite, clRed, clBlack},
                                         NotXorCase{"red", clRed, clWhite, clAqua},
                                         NotXorCase{"black", clBlack, clAqua, clWhite}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Canvas, DrawingAnEllipseTwiceRestoresTheBitmapBitForBitAlsoWhereItIsClipped) {
    struct Case {
        const char* name;
        QRect shape;
    };
    const Case cases[] = {
        {"inside", QRect(40, 30, 44, 44)},
        {"over the frame and the dots", QRect(-2, 60, 32, 32)},
        {"clipped left", QRect(-20, 40, 44, 44)},
        {"clipped right", QRect(100, 40, 44, 44)},
        {"clipped top", QRect(50, -25, 44, 44)},
        {"clipped bottom", QRect(50, 95, 44, 44)},
        {"clipped at a corner", QRect(105, 100, 40, 40)},
        {"larger than the bitmap", QRect(-30, -30, 200, 190)},
        {"wholly outside", QRect(200, 200, 20, 20)},
        {"a single pixel", QRect(60, 60, 1, 1)},
        {"thinner than its outline", QRect(30, 30, 3, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A busy field: white, a black frame, trail dots, another disc.
        QImage bitmap = Bitmap(128, 120, clWhite);
        CanvasOn on(bitmap);
        TCanvas& canvas = on.canvas;
        canvas.Pen.Width = 5;
        canvas.Rectangle(0, 0, 128, 120);
        for (int i = 0; i < 120; i += 3) {
            canvas.SetPixel(i, (i * 7) % 120, clBlack);
        }
        BallPen(canvas);
        canvas.Ellipse(20, 20, 70, 70);
        const QImage before = bitmap.copy();
        canvas.Ellipse(c.shape.left(), c.shape.top(), c.shape.right() + 1, c.shape.bottom() + 1);
        canvas.Ellipse(c.shape.left(), c.shape.top(), c.shape.right() + 1, c.shape.bottom() + 1);
        EXPECT_TRUE(bitmap == before);
    }
    // Corners at the ends of int: no overflow, and still undone by the second drawing.
    const int farLeft = -2147483647 - 1, farRight = 2147483647;
    QImage bitmap = Bitmap(128, 120, clWhite);
    CanvasOn on(bitmap);
    TCanvas& canvas = on.canvas;
    BallPen(canvas);
    canvas.Ellipse(farLeft, 40, farRight, 60);
    EXPECT_FALSE(bitmap == Bitmap(128, 120, clWhite));
    canvas.Ellipse(farLeft, 40, farRight, 60);
    EXPECT_TRUE(bitmap == Bitmap(128, 120, clWhite));
}

TEST(Canvas, AClippedDiscCoversTheSamePixelsAsTheWholeDiscThere) {
    // The disc at x -15 on a small bitmap is the disc at x 35 on a wide one, moved by 50.
    const Coverage clipped = CoverageOf(QRect(-15, 5, 40, 40), 60, 60);
    const Coverage whole = CoverageOf(QRect(35, 5, 40, 40), 110, 60);
    Coverage moved;
    for (const auto& [x, y] : whole.outline) {
        if (x >= 50) {
            moved.outline.insert({x - 50, y});
        }
    }
    for (const auto& [x, y] : whole.fill) {
        if (x >= 50) {
            moved.fill.insert({x - 50, y});
        }
    }
    EXPECT_EQ(clipped.outline, moved.outline);
    EXPECT_EQ(clipped.fill, moved.fill);
}

TEST(Canvas, AnEllipseCoversEveryPixelWhoseCentreLiesInsideIt) {
    // Fill where the pixel's centre lies inside the ellipse the outline leaves, outline
    // where it lies inside the whole one only, nothing elsewhere: odd and even sizes (an
    // odd width has a middle column), flat and tall boxes, pens wider than half the box,
    // no pen at all.
    struct Case {
        int width, height, pen;  // pen 0: no outline
    };
    const Case cases[] = {{1, 1, 2},   {2, 2, 2},  {3, 5, 2},  {7, 7, 1},  {8, 8, 2}, {44, 44, 2},
                          {45, 32, 2}, {33, 9, 5}, {9, 33, 5}, {61, 3, 1}, {6, 6, 0}, {13, 4, 0}};
    for (const Case& c : cases) {
        QImage bitmap = Bitmap(c.width + 6, c.height + 6, clWhite);
        CanvasOn on(bitmap);
        TCanvas& canvas = on.canvas;
        canvas.Pen.Width = c.pen;
        canvas.Pen.Style = c.pen > 0 ? psSolid : psClear;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Color = clRed;
        canvas.Ellipse(3, 3, 3 + c.width, 3 + c.height);
        const long double a = c.width / 2.0L;
        const long double b = c.height / 2.0L;
        const auto inside = [](long double dx, long double dy, long double sa, long double sb) {
            return sa > 0 && sb > 0 && (dx / sa) * (dx / sa) + (dy / sb) * (dy / sb) <= 1.0L;
        };
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const long double dx = x - 3 + 0.5L - a;
                const long double dy = y - 3 + 0.5L - b;
                const TColor expected = inside(dx, dy, a - c.pen, b - c.pen) ? clRed
                                        : inside(dx, dy, a, b)               ? clBlack
                                                                             : clWhite;
                ASSERT_EQ(ColorAt(bitmap, x, y), expected)
                    << "at " << x - 3 << "," << y - 3 << " of " << c.width << "x" << c.height
                    << ", pen " << c.pen;
            }
        }
    }
}

TEST(Canvas, CopyRectangleHasAFrameAsWideAsThePenInsideItsBounds) {
    // Down to the frame of a field in a window shrunk to a few pixels: no wider or higher
    // than two pens, the pen from both sides covers everything, and no white is left between.
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {2, 3, 38, 27},  // 36 × 24: a frame round a white interior
        {2, 3, 8, 27},   // 6 wide
        {2, 3, 38, 12},  // 9 high
        {2, 3, 12, 13},  // 10 × 10: no interior
        {2, 3, 13, 27},  // 11 wide: one interior column
        {2, 3, 3, 4},    // 1 × 1
    };
    for (const Case& c : cases) {
        QImage bitmap = Bitmap(40, 30, clRed);
        CanvasOn on(bitmap);
        TCanvas& canvas = on.canvas;
        canvas.Pen.Width = 5;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Color = clWhite;
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
                const bool interior =
                    x >= c.x1 + 5 && x < c.x2 - 5 && y >= c.y1 + 5 && y < c.y2 - 5;
                const TColor expected = !inside ? clRed : interior ? clWhite : clBlack;
                ASSERT_EQ(canvas.Pixel(x, y), expected)
                    << "at " << x << "," << y << " in " << c.x2 - c.x1 << "x" << c.y2 - c.y1;
            }
        }
    }
}

TEST(Canvas, ClearStylesLeaveOutTheirPart) {
    QImage bitmap = Bitmap(40, 40, clWhite);
    CanvasOn on(bitmap);
    TCanvas& canvas = on.canvas;
    canvas.Brush.Color = clRed;
    canvas.Brush.Style = bsClear;
    canvas.Pen.Width = 2;
    canvas.Rectangle(0, 0, 20, 20);
    EXPECT_EQ(canvas.Pixel(10, 10), clWhite);  // no fill
    EXPECT_EQ(canvas.Pixel(1, 10), clBlack);
    canvas.Brush.Style = bsSolid;
    canvas.Pen.Style = psClear;
    canvas.Rectangle(20, 20, 40, 40);
    EXPECT_EQ(canvas.Pixel(20, 20), clRed);  // the fill reaches the edge
    EXPECT_EQ(canvas.Pixel(30, 30), clRed);
}

TEST(Canvas, PixelsAreWrittenDirectlyAndDroppedOutsideTheBitmap) {
    QImage bitmap = Bitmap(10, 8, clRed);
    CanvasOn on(bitmap);
    TCanvas& canvas = on.canvas;
    canvas.Pen.Mode = pmNotXor;  // does not apply to pixel writes
    canvas.SetPixel(3, 4, clBlack);
    EXPECT_EQ(canvas.Pixel(3, 4), clBlack);
    EXPECT_EQ(ColorAt(bitmap, 3, 4), clBlack);
    canvas.SetPixel(3, 4, 0x123456);
    EXPECT_EQ(canvas.Pixel(3, 4), 0x123456u);  // low byte red: 0x56 red, 0x12 blue
    EXPECT_EQ(qRed(bitmap.pixel(3, 4)), 0x56);
    EXPECT_EQ(qBlue(bitmap.pixel(3, 4)), 0x12);

    const QImage before = bitmap.copy();
    for (const auto& [x, y] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 8}, {466, 470}}) {
        canvas.SetPixel(x, y, clBlack);
        EXPECT_EQ(canvas.Pixel(x, y), TCanvas::clInvalidPixel);
    }
    EXPECT_TRUE(bitmap == before);
    EXPECT_EQ(canvas.Width(), 10);
    EXPECT_EQ(canvas.Height(), 8);
}

TEST(Canvas, CornersMayComeInAnyOrderAndAnEmptyShapeDrawsNothing) {
    QImage forward = Bitmap(50, 50, clWhite);
    QImage backward = forward.copy();
    CanvasOn onForward(forward);
    CanvasOn onBackward(backward);
    TCanvas& a = onForward.canvas;
    TCanvas& b = onBackward.canvas;
    BallPen(a);
    BallPen(b);
    a.Ellipse(5, 8, 40, 45);
    b.Ellipse(40, 45, 5, 8);
    EXPECT_TRUE(forward == backward);

    const QImage before = forward.copy();
    a.Ellipse(20, 20, 20, 20);  // a ball of radius 0
    a.Rectangle(30, 10, 30, 40);
    EXPECT_TRUE(forward == before);
}
