// What a screen reader hears about the field: its description, and how often it changes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/ball.h"
#include "platform/qt/widget.h"
#include "platform/translation.h"
#include "window/accessible_text.h"
#include "window_test_support.h"

TEST(FieldDescription, SaysTheRunStateAndEachBallInWholePixels) {
    struct Case {
        TRunState state;
        bool ballsSet;
        TBall ball1, ball2;
        std::string text;
    };
    const auto ball = [](float x, float y, float vx, float vy) {
        TBall b;
        b.Init(x, y, vx, vy, 22, clRed);
        return b;
    };
    const Case cases[] = {
        {TRunState::Idle, false, {}, {}, "Idle. No balls on the field"},
        {TRunState::Paused, false, {}, {}, "Paused. No balls on the field"},
        {TRunState::Running, false, {}, {}, "Running. No balls on the field"},
        // Tick 17 with the default values, right after the collision.
        {TRunState::Running, true, ball(236, 210, 2.1135f, 4.2047f),
         ball(264, 190, 7.3027f, -10.9305f),
         "Running. Ball 1 at 236, 210, moving 2, 4 per tick; ball 2 at 264, 190, moving 7, -11 per "
         "tick"},
        // Halves to even, as the discs are drawn; nothing reads as minus zero.
        {TRunState::Paused, true, ball(100.5f, 101.5f, -0.4f, -0.0f),
         ball(0.5f, 466.5f, -2.5f, -3.5f),
         "Paused. Ball 1 at 100, 102, moving 0, 0 per tick; ball 2 at 0, 466, moving -2, -4 per "
         "tick"},
    };
    for (const Case& c : cases) {
        Balls[1] = c.ball1;
        Balls[2] = c.ball2;
        EXPECT_EQ(FieldDescription(c.state, c.ballsSet), c.text);
    }
}

// A negative number is read with the sign the spin edits show, so that a screen reader
// says it alike in a value ("-8"), a range and the field's state.
TEST(FieldDescription, RangesAndNumbersAreReadWithTheSpinEditsMinus) {
    EXPECT_EQ(SpokenInteger(-8), "-8");
    EXPECT_EQ(SpokenInteger(0), "0");
    EXPECT_EQ(RangeDescription(-20, 20, "pixels per tick"), "-20 to 20 pixels per tick");
    EXPECT_EQ(RangeDescription(1, 100, "pixels"), "1 to 100 pixels");
}

// In German: the translated words, thousands grouped as German groups them (a ball in a
// window wider than 999 pixels), the sign the hyphen-minus the spin edits show.
TEST(FieldDescription, SpeaksGermanUnderAGermanLocale) {
    UseLanguage("de");
    TBall ball1;
    ball1.Init(1234, 210, 2, -4, 22, clRed);
    TBall ball2;
    ball2.Init(264, 190, -7, 11, 16, clRed);
    Balls[1] = ball1;
    Balls[2] = ball2;
    EXPECT_EQ(FieldDescription(TRunState::Idle, false), "Bereit. Keine Kugeln auf dem Feld");
    EXPECT_EQ(FieldDescription(TRunState::Paused, true),
              "Angehalten. Kugel 1 bei x 1.234, y 210, Geschwindigkeit x 2, y -4 Pixel pro Takt; "
              "Kugel 2 bei x 264, y 190, Geschwindigkeit x -7, y 11 Pixel pro Takt");
    EXPECT_EQ(FieldDescription(TRunState::Running, false), "Läuft. Keine Kugeln auf dem Feld");
    EXPECT_EQ(FieldDescription(TRunState::Running, false, 4),
              "Läuft, 4-mal langsamer. Keine Kugeln auf dem Feld");
    EXPECT_EQ(RunChangeAnnouncement(TRunChange::Resumed, 4), "Läuft, 4-mal langsamer");
    EXPECT_EQ(RangeDescription(-20, 20, "Pixel pro Takt"), "-20 bis 20 Pixel pro Takt");
    UseLanguage("en");
}

TEST(FieldDescription, ControlsSayTheirOwnDescriptionFirstAndAnnouncementsWhatHappened) {
    EXPECT_EQ(ControlDescription("0 to 521 pixels", "Idle. No balls on the field"),
              "0 to 521 pixels. Idle. No balls on the field");
    EXPECT_EQ(ControlDescription("", "Paused. Ball 1 at 3, 4"), "Paused. Ball 1 at 3, 4");

    Balls[1].Init(100, 210, 8, 0, 22, clRed);
    Balls[2].Init(400, 190, -8, 0, 16, clRed);
    EXPECT_EQ(RunChangeAnnouncement(TRunChange::Started),
              "Running. Ball 1 at 100, 210, moving 8, 0 per tick; ball 2 at 400, 190, moving -8, "
              "0 per tick");
    EXPECT_EQ(RunChangeAnnouncement(TRunChange::Paused), "Paused");
    EXPECT_EQ(RunChangeAnnouncement(TRunChange::Resumed), "Running");
}

// The window with a clock of its own, advanced by hand.
struct DescribedWindow : SimulationWindow {
    std::chrono::steady_clock::time_point now{};

    DescribedWindow() {
        form->DescriptionClock = [this] { return now; };
    }

    // The field's state as its description says it, without the numbers after it (their own
    // test is NumbersTest).
    std::string Description() const {
        const std::string description = form->SimulationImage.AccessibleDescription();
        return description.substr(0, description.find(". m1 ("));
    }
    static std::string Current(TRunState state) { return FieldDescription(state, true); }

    // What a control that takes the focus says when it gets the focus: its own description
    // (a spin edit's range), then the field, so that "where am I" tells it anywhere.
    std::string Describing(const TWinControl& control) const {
        const char* units[] = {"pixels", "pixels", "pixels per tick", "pixels per tick", "pixels"};
        const auto spinEdits = SpinEdits(*form);
        for (std::size_t i = 0; i < spinEdits.size(); ++i) {
            if (spinEdits[i] == &control) {
                return RangeDescription(spinEdits[i]->MinValue(), spinEdits[i]->MaxValue(),
                                        units[i % 5]) +
                       ". " + Description();
            }
        }
        return Description();
    }

    // Ticks 50 ms apart, the clock going with them.
    void TimedTicks(int count) {
        for (int i = 0; i < count; ++i) {
            now += std::chrono::milliseconds(50);
            form->FlugTimerTimer();
        }
    }
};

// The timer stays on, so the window is running, but its events never come: nothing here
// runs the event loop, and the ticks are called by hand.
TEST_F(DescribedWindow, TheButtonsDescribeTheFieldAtOnceAndTicksAtMostOnceASecond) {
    EXPECT_EQ(Description(), "Idle. No balls on the field");
    form->StartButtonClick();
    const std::string started =
        "Running. Ball 1 at 100, 210, moving 8, 0 per tick; ball 2 at 400, 190, moving -8, 0 "
        "per tick";
    EXPECT_EQ(Description(), started);

    // Not at 20 Hz: a second after Start, and then a second after that.
    TimedTicks(19);
    EXPECT_EQ(Description(), started);
    TimedTicks(1);
    const std::string afterOneSecond = Current(TRunState::Running);
    EXPECT_NE(afterOneSecond, started);
    EXPECT_EQ(Description(), afterOneSecond);
    TimedTicks(19);
    EXPECT_EQ(Description(), afterOneSecond);
    TimedTicks(1);
    EXPECT_EQ(Description(), Current(TRunState::Running));

    form->StopButtonClick();
    EXPECT_EQ(Description(), Current(TRunState::Paused));
    now += std::chrono::milliseconds(300);
    form->WeiterButtonClick();
    EXPECT_EQ(Description(), Current(TRunState::Running));
    // The second starts afresh at weiter.
    const std::string resumed = Description();
    TimedTicks(19);
    EXPECT_EQ(Description(), resumed);
    TimedTicks(1);
    EXPECT_EQ(Description(), Current(TRunState::Running));
    form->FlugTimer.SetEnabled(false);
}

TEST_F(DescribedWindow, StopBeforeAnyStartPausesAnEmptyField) {
    // Stop enables "weiter" even before a run: the field is paused, with nothing on it.
    form->StopButtonClick();
    EXPECT_EQ(Description(), "Paused. No balls on the field");
}

// Each button of the run control is announced once, whatever pressed it; the ticks between
// announce nothing.
TEST_F(DescribedWindow, StartStopAndWeiterAreAnnouncedOnceEach) {
    EXPECT_EQ(form->RunAnnouncement.Message(), "");
    form->StartButtonClick();
    const std::string started = Description();
    EXPECT_EQ(form->RunAnnouncement.Message(), started);
    TimedTicks(40);
    EXPECT_EQ(form->RunAnnouncement.Message(), started);
    form->StopButtonClick();
    EXPECT_EQ(form->RunAnnouncement.Message(), "Paused");
    form->WeiterButtonClick();
    EXPECT_EQ(form->RunAnnouncement.Message(), "Running");
    TimedTicks(40);
    EXPECT_EQ(form->RunAnnouncement.Message(), "Running");
    form->FlugTimer.SetEnabled(false);
}

// In slow motion the timer's period grows and the run state says the speed, at Start, at
// weiter and in the field's description; Stop says what it says at full speed.
TEST_F(DescribedWindow, SlowMotionStretchesThePeriodAndSaysTheSpeed) {
    form->SetSlowMotion(4);
    EXPECT_EQ(form->FlugTimer.Interval(), 200);
    form->StartButtonClick();
    EXPECT_TRUE(Description().starts_with("Running, 4 times slower. Ball 1 at 100, 210"));
    EXPECT_EQ(form->RunAnnouncement.Message(), Description());
    form->StopButtonClick();
    EXPECT_EQ(form->RunAnnouncement.Message(), "Paused");
    form->WeiterButtonClick();
    EXPECT_EQ(form->RunAnnouncement.Message(), "Running, 4 times slower");
    form->SetSlowMotion(1);
    EXPECT_EQ(form->FlugTimer.Interval(), 50);
    EXPECT_TRUE(Description().starts_with("Running. Ball 1"));
    form->FlugTimer.SetEnabled(false);
}

// The focused control follows the field as the field's own description does; every other
// catches up as the focus comes to it, before a screen reader hears of the focus.
TEST_F(DescribedWindow, TheFocusedControlSaysTheFieldAndEachOtherWhenTheFocusComes) {
    const auto spinEdits = SpinEdits(*form);
    std::vector<TWinControl*> controls(spinEdits.begin(), spinEdits.end());
    controls.insert(controls.end(), {&form->StartButton, &form->StopButton, &form->WeiterButton});
    for (const TWinControl* control : controls) {
        EXPECT_EQ(control->AccessibleDescription(), Describing(*control))
            << control->AccessibleName();
    }
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    ASSERT_TRUE(form->Ball1xposSpinEdit.Focused());

    form->StartButtonClick();
    const std::string started = Description();
    const std::string range = "0 to 521 pixels. ";
    EXPECT_EQ(form->Ball1xposSpinEdit.AccessibleDescription(), range + started);
    EXPECT_EQ(form->StopButton.AccessibleDescription(), "Idle. No balls on the field");
    // Running, one description changes a second: the field's, then the focused control's.
    TimedTicks(20);
    const std::string afterOneSecond = Description();
    EXPECT_NE(afterOneSecond, started);
    EXPECT_EQ(form->Ball1xposSpinEdit.AccessibleDescription(), range + started);
    TimedTicks(20);
    EXPECT_EQ(Description(), afterOneSecond);
    EXPECT_EQ(form->Ball1xposSpinEdit.AccessibleDescription(), range + Current(TRunState::Running));
    TimedTicks(20);
    EXPECT_EQ(Description(), Current(TRunState::Running));

    form->StopButton.SetFocus();
    EXPECT_EQ(form->StopButton.AccessibleDescription(), Current(TRunState::Running));
    form->StopButtonClick();
    EXPECT_EQ(form->StopButton.AccessibleDescription(), Current(TRunState::Paused));
    form->Ball2vxSpinEdit.SetFocus();
    EXPECT_EQ(form->Ball2vxSpinEdit.AccessibleDescription(),
              "-20 to 20 pixels per tick. " + Current(TRunState::Paused));
}
