// The window resized: its minimum size, and the field's bitmap following the image control.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/qt/widget.h"
#include "window_test_support.h"

namespace {

constexpr TColor kRed = 255;

struct ResizedWindow : SimulationWindow {
    ResizedWindow() { EXPECT_TRUE(ShowActive(platform_qt::Widget(*form))); }

    /// Resizes the window's client area and waits until the field has followed.
    void Resize(int width, int height) {
        platform_qt::Widget(*form)->resize(width, height);
        const QSize client =
            QSize(width, height).expandedTo(platform_qt::Widget(*form)->minimumSize());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return form->SimulationImage.Width() == client.width() - form->Panel1.Width() &&
                   form->SimulationImage.Height() == client.height();
        })) << "the field did not follow the window to "
            << width << "x" << height;
    }

    /// Starts a run and stops the timer, so that only the ticks a test runs come.
    void Start() {
        form->StartButtonClick();
        form->FlugTimer.SetEnabled(false);
    }

    void SetBall(std::uint32_t ball, int x, int y, int vx, int vy, int radius) {
        const std::array<TSpinEdit*, 5> edits = form->StartValueSpinEdits(ball);
        const int values[5] = {x, y, vx, vy, radius};
        for (std::size_t i = 0; i < edits.size(); ++i) {
            edits[i]->SetValue(values[i]);
        }
    }
};

// The pixel under a ball's centre, as drawn now.
TColor UnderCentre(const QImage& field, const TBall& ball) {
    const int x = static_cast<int>(std::lrint(ball.xpos));
    const int y = static_cast<int>(std::lrint(ball.ypos));
    return field.rect().contains(x, y) ? ColorAt(field, x, y) : TCanvas::clInvalidPixel;
}

}  // namespace

TEST_F(ResizedWindow, TheMinimumSizeKeepsThePanelWholeAndTheFieldHoldsTheLargestBall) {
    // The lowest control, "Stop", ends at 412 + 25 inside the panel's 1-pixel bevel; the
    // field holds a ball of radius 100 at 20 pixels per tick: 2 * 100 + 2 + 20.
    EXPECT_EQ(form->MinClientWidth(), 115 + 222);
    EXPECT_EQ(form->MinClientHeight(), 438);
    Resize(1, 1);
    EXPECT_EQ(form->ClientWidth(), 337);
    EXPECT_EQ(form->ClientHeight(), 438);
    const QRect inside =
        static_cast<const QFrame*>(platform_qt::Widget(form->Panel1))->contentsRect();
    for (const TControl* control : form->Panel1.Controls()) {
        const QRect bounds(control->Left(), control->Top(), control->Width(), control->Height());
        EXPECT_TRUE(inside.contains(bounds)) << control->AccessibleName() << " is cut off";
    }

    // The largest ball at the top speed, both ways, bounces between the walls and stays on
    // the picture; the other ball is small and out of its way.
    SetBall(1, 101, 101, 20, 20, 100);
    SetBall(2, 200, 420, 0, 0, 1);
    Start();
    for (int tick = 0; tick < 200; ++tick) {
        Ticks(1);
        ASSERT_GE(Balls[1].xpos, 101.0f) << "tick " << tick;
        ASSERT_LE(Balls[1].xpos, 121.0f) << "tick " << tick;
        ASSERT_GE(Balls[1].ypos, 101.0f) << "tick " << tick;
        ASSERT_LE(Balls[1].ypos, 337.0f) << "tick " << tick;
    }
    EXPECT_EQ(Field().size(), QSize(222, 438));
    const TColor centre = UnderCentre(Field(), Balls[1]);
    EXPECT_TRUE(centre == kRed || centre == clAqua);  // the fill, over a dot or not
}

TEST_F(ResizedWindow, BallsFlyingIntoAGrownFieldStayOnThePicture) {
    Start();  // ball 1 from (100, 210) at 8 pixels per tick to the right
    Ticks(5);
    Resize(1200, 700);
    // A ball of radius 16 going left and one of 22 going right, both horizontally, on a
    // field of 1085 × 700: after the collision on tick 17 they go on up to the far walls.
    for (int tick = 5; tick < 120; ++tick) {
        Ticks(1);
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            const TColor centre = UnderCentre(Field(), Balls[i]);
            ASSERT_TRUE(centre == kRed || centre == clAqua)  // the fill, over a dot or not
                << "ball " << i << " at " << Balls[i].xpos << "," << Balls[i].ypos
                << " has no disc on the picture after tick " << tick;
        }
    }
    EXPECT_GT(std::max(Balls[1].xpos, Balls[2].xpos), 560.0f);  // beyond the old bitmap
    EXPECT_EQ(Field().size(), QSize(1085, 700));
}

TEST_F(ResizedWindow, GrowingKeepsEveryPixelAddsWhiteAndMakesAClippedDiscWhole) {
    // Ball 1 starts below the bitmap's edge (as the y range allows), at rest: its disc is
    // clipped at row 464. The window grows before the first tick.
    SetBall(1, 100, 470, 0, 0, 22);
    Start();
    const QImage before = Field().copy();
    Resize(800, 600);
    ASSERT_EQ(Field().size(), QSize(685, 600));
    // Every pixel drawn before is kept, and the part of the disc below row 464 is added.
    EXPECT_TRUE(Field().copy(before.rect()) == before);
    EXPECT_EQ(ColorAt(Field(), 100, 480), kRed);
    EXPECT_EQ(ColorAt(Field(), 100, 491), clBlack);  // its outline
    EXPECT_EQ(ColorAt(Field(), 600, 300), clWhite);  // the new area
    // The ticks erase the whole disc (the bottom wall is now far below it): with the discs
    // off, the reset field of 560 x 465, the dots, and white around it, no remnant.
    Ticks(2);
    EXPECT_EQ(Balls[1].ypos, 470.0f);
    ExpectEmptyFieldWithDots(FieldWithoutDiscs(), {{100, 470}, {400, 190}, {392, 190}},
                             QSize(560, 465));
}

TEST_F(ResizedWindow, ShrinkingLosesNothingAndTheNextStartFitsTheBitmapToTheField) {
    Start();
    Ticks(20);  // past the collision, with dots along both tracks
    const QImage drawn = Field().copy();
    Resize(400, 300);
    EXPECT_TRUE(Field() == drawn) << "the bitmap shrank with the control";
    Resize(675, 465);
    EXPECT_TRUE(Field() == drawn) << "growing back did not bring back what was drawn";

    Resize(400, 300);
    Start();
    EXPECT_EQ(Field().size(), QSize(285, 438));
    ExpectEmptyFieldWithDots(FieldWithoutDiscs());
    Resize(900, 500);
    Start();
    EXPECT_EQ(Field().size(), QSize(785, 500));
    ExpectEmptyFieldWithDots(FieldWithoutDiscs());  // the frame at the new edges
}

TEST_F(ResizedWindow, AfterTheFieldShrinksMidRunTheWallsAreTheNewField) {
    // Ball 2 from (400, 190) to the left, ball 1 to the right; the bitmap keeps its 560
    // pixels when the field shrinks to 285, but the balls bounce off the field's walls.
    SetBall(2, 250, 300, 20, 0, 16);
    Start();
    Resize(400, 465);
    ASSERT_EQ(form->SimulationImage.Width(), 285);
    ASSERT_EQ(Field().width(), 560);
    for (int tick = 0; tick < 40; ++tick) {
        Ticks(1);
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            ASSERT_LE(Balls[i].xpos, 285.0f) << "ball " << i << " after tick " << tick;
        }
    }
}
