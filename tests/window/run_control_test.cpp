// Start, Stop, weiter and the tick, driven by calling the handlers.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QRegion>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/ball.h"
#include "paint_recorder.h"
#include "platform/application.h"
#include "platform/qt/widget.h"
#include "window/field_drawing.h"
#include "window_test_support.h"

namespace {

// Stricter than ==: 0.0f and -0.0f compare equal as numbers but differ here, so two balls match
// when their stored values took the same course.
bool SameBall(const TBall& a, const TBall& b) {
    return std::memcmp(&a, &b, sizeof(TBall)) == 0;  // bit for bit
}

// The rectangle a ball's disc covers as drawn now.
QRect DiscRect(const TBall& ball) {
    // Each edge is rounded by itself and the size is the difference, so the rectangle follows the
    // pixels drawn even where a centre is fractional. Ball 1 at 100,210 with radius 22 gives left
    // 78, top 188 and 44 by 44 pixels. The ball's position is read at the call, so the old place
    // must be asked for before a tick.
    const long double x = ball.xpos, y = ball.ypos;
    const int left = RoundToPixel(x - ball.radius), top = RoundToPixel(y - ball.radius);
    return QRect(left, top, RoundToPixel(x + ball.radius) - left,
                 RoundToPixel(y + ball.radius) - top);
}

}  // namespace

TEST_F(SimulationWindow, RunStateFollowsTheButtonsClickedOnScreen) {
    // The buttons are pointers to members, to be applied to the form when a case runs; `timer` and
    // `weiter` are the states expected after the last click.
    struct Case {
        const char* name;
        std::vector<TButton TSimulationForm::*> clicks;
        bool timer, weiter;
    };
    const auto start = &TSimulationForm::StartButton;
    const auto stop = &TSimulationForm::StopButton;
    const auto weiter = &TSimulationForm::WeiterButton;
    const Case cases[] = {
        {"idle", {}, false, false},
        {"idle, weiter (disabled)", {weiter}, false, false},
        {"idle, Stop", {stop}, false, true},
        {"idle, Start", {start}, true, false},
        {"running, Start", {start, start}, true, false},
        {"running, weiter (disabled)", {start, weiter}, true, false},
        {"running, Stop", {start, stop}, false, true},
        {"paused, Stop", {start, stop, stop}, false, true},
        {"paused, weiter", {start, stop, weiter}, true, false},
        {"paused, Start", {start, stop, start}, true, false},
        {"paused without a start, weiter", {stop, weiter}, true, false},
    };
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->StopButtonClick();  // back to idle: timer off, weiter off
        // Stop itself enables weiter, as the case "idle, Stop" expects, so it has to be disabled
        // after that call and not before.
        form->WeiterButton.SetEnabled(false);
        for (const auto button : c.clicks) {
            // A real mouse event, not a call of the handler: a disabled button drops it, which is
            // what the two "disabled" cases depend on.
            QTest::mouseClick(platform_qt::Widget((*form).*button), Qt::LeftButton);
        }
        EXPECT_EQ(form->FlugTimer.Enabled(), c.timer);
        EXPECT_EQ(form->WeiterButton.Enabled(), c.weiter);
        EXPECT_TRUE(form->StartButton.Enabled());
        EXPECT_TRUE(form->StopButton.Enabled());
    }
}

TEST_F(SimulationWindow, StartClampsTypedValuesBeforeReadingThemAndDrawsBothBalls) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    QWidget* xpos = platform_qt::Widget(form->Ball1xposSpinEdit);
    xpos->setFocus();
    // Select the old text first, so that 900 replaces it instead of being added to it.
    QTest::keyClick(xpos, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(xpos, "900");
    // A disabled button takes no focus, so the spin edit keeps it and the text stays unclamped;
    // the click on Start is then what brings 900 down to 521.
    QTest::mouseClick(platform_qt::Widget(form->WeiterButton), Qt::LeftButton);  // disabled
    EXPECT_EQ(form->Ball1xposSpinEdit.Text(), "900");
    QTest::mouseClick(platform_qt::Widget(form->StartButton), Qt::LeftButton);
    form->FlugTimer.SetEnabled(false);  // the ticks below are ours
    EXPECT_EQ(form->Ball1xposSpinEdit.Text(), "521");

    TBall ball1, ball2;
    // The expected balls are built with 521 and the defaults for the rest. Had Start read the box
    // before clamping it, ball 1 would hold 900.
    ball1.Init(521, 210, 8, 0, 22, clRed);
    ball2.Init(400, 190, -8, 0, 16, clRed);
    EXPECT_TRUE(SameBall(Balls[1], ball1));
    EXPECT_TRUE(SameBall(Balls[2], ball2));
    EXPECT_EQ(ColorAt(Field(), 521, 210), clRed);
    EXPECT_EQ(ColorAt(Field(), 400, 190), clRed);
    // With the discs taken off no dot may be left: Start draws the balls, and the first dots come
    // with the first tick.
    ExpectEmptyFieldWithDots(FieldWithoutDiscs());
}

TEST_F(SimulationWindow, StartClampsAValueThatReachedASpinEditWithoutTheFocus) {
    // An assistive tool writes the text of a spin edit that never had the focus, so no
    // focus change clamps it: the value Start uses is clamped, and the box shows it.
    struct Case {
        TSpinEdit TSimulationForm::*spinEdit;
        const char* written;
        const char* shown;
        float TBall::*field;
        std::uint32_t ball;
        float used;
    };
    // The long number lies outside the range of a 32-bit int and must still end at the near limit,
    // -20, just as 25 ends at 20. The 50 shows that a value within the range is left alone.
    const Case cases[] = {
        {&TSimulationForm::Ball2xposSpinEdit, "900", "521", &TBall::xpos, 2, 521},
        {&TSimulationForm::Ball1yposSpinEdit, "-40", "0", &TBall::ypos, 1, 0},
        {&TSimulationForm::Ball1vxSpinEdit, "25", "20", &TBall::vx, 1, 20},
        {&TSimulationForm::Ball2vySpinEdit, "-99999999999", "-20", &TBall::vy, 2, -20},
        {&TSimulationForm::Ball1radiusSpinEdit, "0", "1", &TBall::radius, 1, 1},
        {&TSimulationForm::Ball2radiusSpinEdit, "101", "100", &TBall::radius, 2, 100},
        {&TSimulationForm::Ball2radiusSpinEdit, "50", "50", &TBall::radius, 2, 50},
        // Not an integer: it stays as typed, as when the focus leaves, and reads MinValue.
        {&TSimulationForm::Ball2radiusSpinEdit, "abc", "abc", &TBall::radius, 2, 1},
    };
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // A fresh form for each case, or the value written by one case would still stand in its
        // box during the next.
        form = MakeForm<TSimulationForm>();  // the defaults everywhere else
        TSpinEdit& spinEdit = (*form).*c.spinEdit;
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(platform_qt::Widget(spinEdit));
        // Replaces the whole text, from 0 to the character count, without moving the focus; the
        // two asserts below make sure that the clamping is still to be done when Start is called.
        accessible->editableTextInterface()->replaceText(
            0, accessible->textInterface()->characterCount(), QString::fromUtf8(c.written));
        ASSERT_FALSE(spinEdit.Focused());
        ASSERT_EQ(spinEdit.Text(), c.written);
        form->StartButtonClick();
        form->FlugTimer.SetEnabled(false);
        EXPECT_EQ(Balls[c.ball].*c.field, c.used);
        EXPECT_EQ(spinEdit.Text(), c.shown);
    }
    // The rest as they were.
    EXPECT_EQ(Balls[1].xpos, 100.0f);
    // Balls is shared by all forms and filled anew by every Start, so these two checks see the
    // last case's run.
    EXPECT_EQ(Balls[2].ypos, 190.0f);
}

TEST_F(SimulationWindow, WeiterHandsTheFocusToStopWhenItDisablesItself) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    QTest::mouseClick(platform_qt::Widget(form->StartButton), Qt::LeftButton);
    QTest::mouseClick(platform_qt::Widget(form->StopButton), Qt::LeftButton);
    QTest::mouseClick(platform_qt::Widget(form->WeiterButton), Qt::LeftButton);
    EXPECT_FALSE(form->WeiterButton.Enabled());
    EXPECT_EQ(form->ActiveControl(), &form->StopButton);

    // Called from code while another control has the focus, it leaves the focus there.
    form->StopButtonClick();
    // The handler is called directly here because a mouse click could move the focus by itself and
    // hide what the handler does with it.
    form->Ball2yposSpinEdit.SetFocus();
    form->WeiterButtonClick();
    EXPECT_EQ(form->ActiveControl(), &form->Ball2yposSpinEdit);
}

TEST_F(SimulationWindow, ARunCanBeSetStartedPausedAndResumedWithTheKeyboardAlone) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    // The focus widget is looked up at every key, since Tab, and weiter when it disables itself,
    // move the focus between presses.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // The window opens in ball 1's x with its text selected: typing replaces it.
    QTest::keyClicks(QApplication::focusWidget(), "300");
    press(Qt::Key_Tab);  // to ball 1's y, selected as well
    QTest::keyClicks(QApplication::focusWidget(), "250");
    press(Qt::Key_Tab);  // ball 1's vy
    press(Qt::Key_Up);
    // Ten spin edits come before Start and the third has the focus: seven more Tabs reach the last
    // one, the eighth reaches Start.
    for (int i = 0; i < 8; ++i) {
        press(Qt::Key_Tab);  // over the other spin edits to Start
    }
    ASSERT_EQ(form->ActiveControl(), &form->StartButton);
    press(Qt::Key_Space);
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_EQ(Balls[1].xpos, 300.0f);
    EXPECT_EQ(Balls[1].ypos, 250.0f);
    EXPECT_EQ(Balls[1].vy, 1.0f);

    press(Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), &form->StopButton);
    press(Qt::Key_Space);
    EXPECT_FALSE(form->FlugTimer.Enabled());
    // Tab skips disabled controls, so landing on weiter also shows that Stop has enabled it.
    press(Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), &form->WeiterButton);
    press(Qt::Key_Space);
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_EQ(form->ActiveControl(), &form->StopButton);  // ready to pause again
    form->FlugTimer.SetEnabled(false);
}

TEST_F(SimulationWindow, TicksLeaveADotAtEachEarlierCentreAndTheDiscsWhereTheBallsAre) {
    form->StartButtonClick();
    std::set<Pixel> dots;
    Ticks(16, &dots);  // the balls approach and do not touch yet
    // Two balls times 16 ticks. A set drops duplicates, so 32 also means that no centre was marked
    // twice.
    EXPECT_EQ(dots.size(), 32u);
    EXPECT_EQ(Balls[1].xpos, 100 + 16 * 8);
    EXPECT_EQ(Balls[2].xpos, 400 - 16 * 8);
    // The centres are now 228,210 and 272,190. They are plain red because a dot is left at a
    // centre once the ball moves on, not at the current one.
    EXPECT_EQ(ColorAt(Field(), 228, 210), clRed);
    EXPECT_EQ(ColorAt(Field(), 272, 190), clRed);
    ExpectEmptyFieldWithDots(FieldWithoutDiscs(), dots);
}

TEST_F(SimulationWindow, WithTheDefaultValuesTheBallsFirstTouchOnTick17) {
    form->StartButtonClick();
    // After 16 ticks the centres are 44 by 20 apart, about 48.3, more than the radii's sum 22 + 16
    // = 38. One tick later they are 28 by 20 apart, about 34.4, and touch.
    Ticks(16);
    EXPECT_EQ(Balls[1].vx, 8.0f);
    EXPECT_EQ(Balls[2].vx, -8.0f);
    Ticks(1);
    // The values can be checked by hand: vx changes by -5.8865 and 15.3027, a ratio of 2.6 =
    // (22/16)^3, so momentum is kept with masses that go with the cube of the radius. Ball 1's
    // change, -5.8865 by 4.2047, has the ratio 28 to 20 of the line between the centres.
    EXPECT_NEAR(Balls[1].vx, 2.1135, 1e-4);
    EXPECT_NEAR(Balls[1].vy, 4.2047, 1e-4);
    EXPECT_NEAR(Balls[2].vx, 7.3027, 1e-4);
    EXPECT_NEAR(Balls[2].vy, -10.9305, 1e-4);
}

TEST_F(SimulationWindow, StartWhileRunningClearsTheTracksAndRestartsInItsRhythm) {
    form->StartButtonClick();
    Ticks(5);
    // Until 10 ms of the 50 have gone, so that a restart would show; no timing is checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return platform_qt::Timer(form->FlugTimer)->remainingTime() <= 40; }));
    // Read before Start is clicked: a restarted timer would show about 50 ms again, more than this
    // value.
    const int remaining = platform_qt::Timer(form->FlugTimer)->remainingTime();
    // A new y shows that the restart reads the boxes again instead of going back to the earlier
    // start values.
    form->Ball1yposSpinEdit.SetValue(300);
    form->StartButtonClick();
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_LE(platform_qt::Timer(form->FlugTimer)->remainingTime(), remaining);
    EXPECT_EQ(Balls[1].ypos, 300.0f);
    EXPECT_EQ(Balls[1].xpos, 100.0f);
    ExpectEmptyFieldWithDots(FieldWithoutDiscs());
}

TEST_F(SimulationWindow, StopAndWeiterGoOnExactlyWhereTheRunStopped) {
    form->StartButtonClick();
    Ticks(20);  // past the collision
    // A deep copy, because the field is drawn on further by the second run.
    const QImage straight = Field().copy();
    const TBall straight1 = Balls[1], straight2 = Balls[2];

    form->StartButtonClick();
    // 19 ticks, the pause and one more make the same 20 as the reference run. The collision on
    // tick 17 is in both, so a small difference in the state before it would show in the bitwise
    // comparison.
    Ticks(19);
    const QImage before = Field().copy();
    form->StopButtonClick();
    EXPECT_TRUE(Field() == before);  // neither button draws
    form->WeiterButtonClick();
    EXPECT_TRUE(Field() == before);
    Ticks(1);
    EXPECT_TRUE(Field() == straight);
    EXPECT_TRUE(SameBall(Balls[1], straight1));
    EXPECT_TRUE(SameBall(Balls[2], straight2));
}

TEST_F(SimulationWindow, BallsAtRestAreRedrawnInPlaceWithTheirDotUnderneath) {
    for (TSpinEdit* velocity : {&form->Ball1vxSpinEdit, &form->Ball1vySpinEdit,
                                &form->Ball2vxSpinEdit, &form->Ball2vySpinEdit}) {
        velocity->SetValue(0);
    }
    form->StartButtonClick();
    Ticks(1);
    const QImage afterOne = Field().copy();
    Ticks(3);
    // A ball at rest writes its dot on the same pixel every tick. Black over black changes
    // nothing, so four ticks must look like one.
    EXPECT_TRUE(Field() == afterOne);
    EXPECT_EQ(Balls[1].xpos, 100.0f);
    EXPECT_EQ(Balls[2].ypos, 190.0f);
    // NotXor of black with red gives the complement of red, which is aqua; over white the same
    // fill gives red.
    EXPECT_EQ(ColorAt(Field(), 100, 210), clAqua);  // the black dot under the red fill
    ExpectEmptyFieldWithDots(FieldWithoutDiscs(), {{100, 210}, {400, 190}});
}

TEST_F(SimulationWindow, AStartBeyondTheBitmapIsDrawnClippedAndMirroredInByTheFirstTick) {
    form->Ball1yposSpinEdit.SetValue(470);  // the bitmap ends at 464
    form->Ball1vxSpinEdit.SetValue(0);
    form->StartButtonClick();
    // The disc reaches from 448 to 492, so its upper part lies on the bitmap: row 455 was white
    // and shows red, row 462 was black frame and shows aqua.
    EXPECT_EQ(ColorAt(Field(), 100, 455), clRed);
    EXPECT_EQ(ColorAt(Field(), 100, 462), clAqua);  // the frame under the fill
    Ticks(1);
    // The first dot fell outside and was dropped; the bottom limit is 465 - 22 - 1 = 442.
    EXPECT_EQ(Balls[1].ypos, 2 * 442 - 470.0f);
    // EXPECT_EQ compares with ==, for which both zeros are equal, so this holds for either sign of
    // zero.
    EXPECT_EQ(Balls[1].vy, -0.0f);
    ExpectEmptyFieldWithDots(FieldWithoutDiscs(), {{400, 190}});
}

TEST_F(SimulationWindow, WeiterBeforeAnyStartRunsTicksOnZeroBallsWithoutAnError) {
    ErrorRecorder errors;
    // Balls outlives a form and may hold an earlier test's run, so the zeros are set by hand. Both
    // radii and the distance between the centres are then 0, where a quotient of them would be
    // NaN; the isfinite check below looks for that.
    Balls[1].Init(0, 0, 0, 0, 0, 0);
    Balls[2].Init(0, 0, 0, 0, 0, 0);
    form->StopButtonClick();
    form->WeiterButtonClick();
    for (int tick = 0; tick < 3; ++tick) {
        Application.CallHandler(form->FlugTimer.OnTimer);
    }
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_TRUE(std::isfinite(Balls[1].xpos) && std::isfinite(Balls[2].ypos));
}

TEST_F(SimulationWindow, AFailingTickIsReportedAndTheTimerGoesOn) {
    ErrorRecorder errors;
    form->StartButtonClick();
    // Set after Start, which would overwrite it. Position plus velocity is then twice the largest
    // float, so the first step overflows.
    Balls[1].vx = std::numeric_limits<float>::max();  // no spin edit allows this
    Balls[1].xpos = std::numeric_limits<float>::max();
    // Through the real timer: the platform's error handler catches what the tick throws.
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return errors.messages.size() >= 2; }, 5000));
    EXPECT_EQ(errors.messages[0], "Floating point overflow");
    EXPECT_TRUE(form->FlugTimer.Enabled());
}

TEST_F(SimulationWindow, ATickRepaintsOnlyWhereTheDiscsWereAndAre) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    form->StartButtonClick();
    form->FlugTimer.SetEnabled(false);
    // Lets the paints of showing and starting happen before the recorder is attached, or they
    // would count as the tick's. The timer is off by then, so no tick of its own slips in.
    QApplication::processEvents();
    PaintRecorder recorder(platform_qt::Widget(form->SimulationImage));
    QRegion changed;
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        // The old places, taken before the tick; the loop after it adds the new ones. The dot
        // needs no area of its own, as it lies at the centre of the old disc.
        changed += DiscRect(Balls[i]);
    }
    Ticks(1);
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        changed += DiscRect(Balls[i]);
    }
    QApplication::processEvents();
    // Without this an empty region would pass the next check, and a tick that painted nothing
    // would go unnoticed.
    ASSERT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(recorder.painted.subtracted(changed).isEmpty())
        << "painted " << recorder.painted.boundingRect().width() << "x"
        << recorder.painted.boundingRect().height();
}
