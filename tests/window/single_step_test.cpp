// Single steps while paused, typed as a person types them: "." a tick forward, "," a tick back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ball.h"
#include "core/record_row.h"
#include "platform/qt/widget.h"
#include "window/accessible_text.h"
#include "window_test_support.h"

namespace {

// What the field and the balls are at one moment, bit for bit.
struct TSnapshot {
    QImage field;
    TBall balls[BallCount];

    bool operator==(const TSnapshot& other) const {
        return field == other.field &&
               std::memcmp(balls, other.balls, sizeof balls) == 0;  // bit for bit
    }
};

struct SteppedWindow : SimulationWindow {
    std::vector<TTickEvents> rows;  // the record's rows after tick 0, as OnTicked hands them

    void SetUp() override {
        form->OnTicked = [this](const TTickEvents& events) { rows.push_back(events); };
        ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));  // keys go to the focus
    }

    TSnapshot Now() const { return {Field().copy(), {Balls[1], Balls[2]}}; }

    // Types a key on the control that has the focus, as the keyboard would.
    void Type(char key) const { QTest::keyClick(QApplication::focusWidget(), key); }

    // Start, `ticks` ticks, Stop with the focus on Stop, as the buttons leave it.
    void PauseAfter(int ticks) {
        form->StartButtonClick();
        Ticks(ticks);
        form->StopButtonClick();
        form->StopButton.SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), platform_qt::Widget(form->StopButton));
    }
};

}  // namespace

// Over the first contact (tick 17): three "." give what three ticks give, a row each, and the
// window stays paused; three "," then restore tick 15 pixel for pixel and write nothing; "."
// over the ticks recorded already writes nothing again, and the next new tick its row.
TEST_F(SteppedWindow, StepsForwardAreTicksAndStepsBackReplayTheRunExactly) {
    form->StartButtonClick();
    Ticks(18);
    const TSnapshot at18 = Now();
    const std::vector<TTickEvents> rowsTo18 = rows;
    Ticks(1);
    const TSnapshot at19 = Now();

    rows.clear();
    PauseAfter(15);
    const TSnapshot at15 = Now();
    for (int i = 0; i < 3; ++i) {
        Type('.');
    }
    EXPECT_EQ(form->Tick(), 18U);
    EXPECT_TRUE(Now() == at18);
    ASSERT_EQ(rows.size(), 18U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].collision, rowsTo18[i].collision) << "tick " << i + 1;
        EXPECT_EQ(rows[i].wall1, rowsTo18[i].wall1) << "tick " << i + 1;
        EXPECT_EQ(rows[i].wall2, rowsTo18[i].wall2) << "tick " << i + 1;
    }
    EXPECT_TRUE(rows[16].collision);
    // As weiter and at once Stop would leave it.
    EXPECT_FALSE(form->FlugTimer.Enabled());
    EXPECT_TRUE(form->WeiterButton.Enabled());
    EXPECT_TRUE(form->StopButton.Enabled());
    EXPECT_TRUE(form->StartButton.Enabled());

    for (int i = 0; i < 3; ++i) {
        Type(',');
    }
    EXPECT_EQ(form->Tick(), 15U);
    EXPECT_TRUE(Now() == at15);
    EXPECT_EQ(rows.size(), 18U);

    for (int i = 0; i < 3; ++i) {
        Type('.');
    }
    EXPECT_TRUE(Now() == at18);
    EXPECT_EQ(rows.size(), 18U);
    Type('.');
    EXPECT_TRUE(Now() == at19);
    EXPECT_EQ(rows.size(), 19U);
}

// Back stops at the run's Start, where the field is as Start drew it; "," there changes
// nothing, and weiter after steps back goes on without recording a tick twice.
TEST_F(SteppedWindow, BackNeverGoesBeforeTheStartAndTheRunGoesOnFromTheStep) {
    form->StartButtonClick();
    const TSnapshot atStart = Now();
    form->StopButtonClick();
    form->StopButton.SetFocus();
    Type(',');
    EXPECT_EQ(form->Tick(), 0U);
    EXPECT_TRUE(Now() == atStart);
    form->WeiterButtonClick();
    Ticks(5);
    form->StopButtonClick();
    for (int i = 0; i < 8; ++i) {
        Type(',');
    }
    EXPECT_EQ(form->Tick(), 0U);
    EXPECT_TRUE(Now() == atStart);
    form->WeiterButtonClick();
    Ticks(6);
    EXPECT_EQ(form->Tick(), 6U);
    EXPECT_EQ(rows.size(), 6U);
    form->FlugTimer.SetEnabled(false);
}

// The keys act only while a run is paused, and never where they type: a spin edit with the
// focus keeps "." and ",", and Ctrl with them is not a step.
TEST_F(SteppedWindow, KeysStepOnlyWhilePausedAndNeverInASpinEdit) {
    form->StopButton.SetFocus();
    Type('.');  // no run yet
    EXPECT_EQ(form->Tick(), 0U);
    form->StartButtonClick();
    Type('.');  // running
    EXPECT_EQ(form->Tick(), 0U);
    form->StopButtonClick();
    QTest::keyClick(QApplication::focusWidget(), '.', Qt::ControlModifier);
    EXPECT_EQ(form->Tick(), 0U);

    form->Ball1vxSpinEdit.SetFocus();
    QWidget* edit = QApplication::focusWidget();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, ".,");
    EXPECT_EQ(form->Tick(), 0U);
    EXPECT_EQ(form->Ball1vxSpinEdit.Text(), "8.,");
    EXPECT_TRUE(rows.empty());
}

// "m" switches the sound on and off, running or not, and a screen reader hears which; a spin
// edit with the focus keeps the letter as typed text, and Ctrl+M is no switch.
TEST_F(SteppedWindow, TheKeyMSwitchesTheSoundButNeverInASpinEdit) {
    form->StopButton.SetFocus();
    const struct {
        char key;
        bool on;
        const char* heard;
    } presses[] = {{'m', true, "Sound on."}, {'M', false, "Sound off."}, {'m', true, "Sound on."}};
    for (const auto& press : presses) {
        Type(press.key);
        EXPECT_EQ(form->Sound.Enabled(), press.on) << press.key;
        EXPECT_EQ(form->RunAnnouncement.Message(), press.heard);
        if (form->Tick() == 0 && !form->FlugTimer.Enabled()) {
            form->StartButtonClick();  // the next ones while running
        }
    }
    QTest::keyClick(QApplication::focusWidget(), 'm', Qt::ControlModifier);
    EXPECT_TRUE(form->Sound.Enabled());

    form->Ball1vxSpinEdit.SetFocus();
    QWidget* edit = QApplication::focusWidget();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "mM");
    EXPECT_TRUE(form->Sound.Enabled());
    EXPECT_EQ(form->Ball1vxSpinEdit.Text(), "8mM");
    form->SetSoundEnabled(false);
}

// A screen reader hears each step: the tick and the balls as the field's description says them.
TEST_F(SteppedWindow, EachStepIsAnnouncedWithTheTickAndTheBalls) {
    PauseAfter(2);
    Type('.');
    EXPECT_EQ(form->RunAnnouncement.Message(),
              "Tick 3: Ball 1 at 124, 210, moving 8, 0 per tick; ball 2 at 376, 190, moving -8, 0 "
              "per tick");
    Type(',');
    EXPECT_EQ(form->RunAnnouncement.Message(),
              "Tick 2: Ball 1 at 116, 210, moving 8, 0 per tick; ball 2 at 384, 190, moving -8, 0 "
              "per tick");
    EXPECT_EQ(StepAnnouncement(2).substr(8), FieldDescription(TRunState::Paused, true).substr(8));
}
