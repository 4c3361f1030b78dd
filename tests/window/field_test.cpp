// The field drawing: reset, discs and trail dots.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "core/ball.h"
#include "platform/canvas.h"
#include "qt_test_support.h"
#include "window/field_drawing.h"

namespace {

struct Field : testing::Test {
    QImage bitmap{200, 120, QImage::Format_RGB32};
    CanvasOn on{bitmap};
    TCanvas& canvas = on.canvas;

    Field() { ResetField(canvas, 200, 120); }

    TBall Ball(float x, float y, float radius) {
        TBall ball;
        ball.Init(x, y, 0, 0, radius, clRed);
        return ball;
    }

    // The columns from the first to the last that the ball's disc touches in row `y`.
    std::pair<int, int> Columns(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < bitmap.width(); ++x) {
            if (ColorAt(bitmap, x, y) != clWhite && x >= 5 && x < bitmap.width() - 5) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return {first, last};
    }
};

}  // namespace

TEST(RoundToPixel, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<long double, int> cases[] = {
        {100.5L, 100},
        {101.5L, 102},
        {78.5L, 78},
        {122.5L, 122},
        {0.5L, 0},
        {-0.5L, 0},
        {-1.5L, -2},
        {99.4999L, 99},
        {2.5000001L, 3},
        {-3.7L, -4},
        {3.0e9L, 2147483647},
        {-3.0e38L, -2147483647 - 1},  // saturated, not wrapped
    };
    for (const auto& [value, pixel] : cases) {
        EXPECT_EQ(RoundToPixel(value), pixel) << static_cast<double>(value);
    }
}

TEST_F(Field, ResetPaintsAWhiteFieldInABlackFrameAndLeavesThePenForTheBalls) {
    canvas.Pen.Width = 9;
    canvas.Pen.Mode = pmCopy;
    canvas.Brush.Color = clRed;
    canvas.Ellipse(10, 10, 90, 90);
    canvas.SetPixel(100, 50, clBlack);
    ResetField(canvas, 200, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool frame = x < 5 || y < 5 || x >= 195 || y >= 115;
            ASSERT_EQ(ColorAt(bitmap, x, y), frame ? clBlack : clWhite) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.Pen.Width, 2);
    EXPECT_EQ(canvas.Pen.Mode, pmNotXor);
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
}

TEST_F(Field, DiscCornersRoundHalvesToEven) {
    // 100.5 - 22 = 78.5 gives 78, 100.5 + 22 = 122.5 gives 122 (the last column is 121).
    Ball(100.5f, 60, 22).Draw(canvas);
    EXPECT_EQ(Columns(60), std::make_pair(78, 121));
    EXPECT_EQ(ColorAt(bitmap, 100, 60), clRed);
    EXPECT_EQ(ColorAt(bitmap, 78, 60), clBlack);
    EXPECT_EQ(canvas.Brush.Color, clRed);  // Draw sets the brush to the ball's colour
}

TEST_F(Field, DiscCornersAreSumsAtExtendedPrecisionRoundedOnce) {
    // x + radius is 257.4999847 exactly but 257.5 as a float, which would round to 258.
    const float x = 255.5f - std::ldexp(1.0f, -16);
    ASSERT_EQ(static_cast<float>(x + 2.0f), 257.5f);
    QImage wide(300, 40, QImage::Format_RGB32);
    CanvasOn onWide(wide);
    TCanvas& wideCanvas = onWide.canvas;
    ResetField(wideCanvas, 300, 40);
    Ball(x, 20, 2).Draw(wideCanvas);
    // The box runs from round(253.4999847) = 253 to round(257.4999847) = 257, exclusive.
    EXPECT_EQ(ColorAt(wide, 256, 20), clBlack);
    EXPECT_EQ(ColorAt(wide, 257, 20), clWhite);
}

TEST_F(Field, TrailDotIsABlackPixelUnderTheRoundedCentreWhateverThePenMode) {
    ASSERT_EQ(canvas.Pen.Mode, pmNotXor);
    TrailDot(canvas, Ball(100.5f, 51.5f, 22));
    EXPECT_EQ(ColorAt(bitmap, 100, 52), clBlack);
    TrailDot(canvas, Ball(100.5f, 51.5f, 22));  // a second dot does not undo the first
    EXPECT_EQ(ColorAt(bitmap, 100, 52), clBlack);
    const QImage before = bitmap.copy();
    TrailDot(canvas, Ball(100, 470, 22));  // beyond the bitmap: dropped
    TrailDot(canvas, Ball(-1, 10, 22));
    EXPECT_TRUE(bitmap == before);
}

TEST_F(Field, ErasingADiscBringsBackTheDotsUnderItAndChangesDotsWrittenOnIt) {
    const TBall ball = Ball(60, 60, 22);
    TrailDot(canvas, Ball(60, 50, 1));  // on the field before the disc
    ball.Draw(canvas);
    EXPECT_EQ(ColorAt(bitmap, 60, 50), clAqua);  // black under the red fill
    TrailDot(canvas, Ball(65, 60, 1));           // written on the disc's fill
    TrailDot(canvas, Ball(38, 60, 1));           // written on its outline
    ball.Draw(canvas);
    EXPECT_EQ(ColorAt(bitmap, 60, 50), clBlack);
    EXPECT_EQ(ColorAt(bitmap, 65, 60), clAqua);
    EXPECT_EQ(ColorAt(bitmap, 38, 60), clWhite);
}
