#include "window/simulation_form.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ball.h"
#include "core/collision.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/translation.h"
#include "window/accessible_text.h"
#include "window/field_drawing.h"

TSimulationForm* SimulationForm = nullptr;

namespace {

// Both balls are pure red at every start.
constexpr TColor kBallColor = clRed;

// The window definition, one line per control: Left, Top, Width, Height and the properties
// it sets; all else stays at the platform's defaults.

// A screen reader reads a label's caption as its name and as the name of the spin edit it
// labels; the spin edit keeps a name of its own that says which ball and quantity it holds.
void DefineLabel(TLabel& label, int top, int width, std::string_view caption,
                 TSpinEdit& focusControl) {
    label.SetBounds(15, top, width, 13);
    label.SetCaption(caption);
    label.SetFocusControl(&focusControl);
}

void DefineSpinEdit(TSpinEdit& spinEdit, int top, TValueRange range, int value, int tabOrder,
                    std::string_view accessibleName, std::string_view unit) {
    spinEdit.SetBounds(32, top, 57, 22);
    spinEdit.SetMinValue(range.minValue);
    spinEdit.SetMaxValue(range.maxValue);
    spinEdit.SetValue(value);
    spinEdit.SetTabOrder(tabOrder);
    spinEdit.SetAccessibleName(accessibleName);
    spinEdit.SetAccessibleDescription(RangeDescription(range.minValue, range.maxValue, unit));
}

void DefineButton(TButton& button, int top, std::string_view caption, bool enabled, int tabOrder,
                  std::string_view accessibleName, TNotifyEvent onClick) {
    button.SetBounds(16, top, 75, 25);
    button.SetCaption(caption);
    button.SetEnabled(enabled);
    button.SetTabOrder(tabOrder);
    button.SetAccessibleName(accessibleName);
    button.OnClick = std::move(onClick);
}

// Sets a ball from its five spin edits, read in this order: x, y, vx, vy, radius. The
// integers of the spin edits' ranges are exact as 32-bit floats.
//
// Each is read clamped to its range, and shows the value used. A click on Start takes the
// focus from the spin edit being left, which clamps it, but a value can reach a spin edit
// that never had the focus (an assistive tool writes its text, a paste, code), and an
// out-of-range radius or position must not reach Init.
void InitBall(TBall& ball, const std::array<TSpinEdit*, 5>& spinEdits) {
    const int x = spinEdits[0]->CommitValue();
    const int y = spinEdits[1]->CommitValue();
    const int velocityX = spinEdits[2]->CommitValue();
    const int velocityY = spinEdits[3]->CommitValue();
    const int r = spinEdits[4]->CommitValue();
    ball.Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(velocityX),
              static_cast<float>(velocityY), static_cast<float>(r), kBallColor);
}

}  // namespace

TSimulationForm::TSimulationForm()
    : SimulationImage(this),
      FlugTimer(this),
      Panel1(this),
      Ball1xposSpinEdit(&Panel1),
      Ball1yposSpinEdit(&Panel1),
      Ball1vxSpinEdit(&Panel1),
      Ball1vySpinEdit(&Panel1),
      Ball1radiusSpinEdit(&Panel1),
      Ball2xposSpinEdit(&Panel1),
      Ball2yposSpinEdit(&Panel1),
      Ball2vxSpinEdit(&Panel1),
      Ball2vySpinEdit(&Panel1),
      Ball2radiusSpinEdit(&Panel1),
      Label1(&Panel1),
      Label2(&Panel1),
      Label3(&Panel1),
      Label4(&Panel1),
      Label5(&Panel1),
      Label6(&Panel1),
      Label7(&Panel1),
      Label8(&Panel1),
      Label17(&Panel1),
      Label18(&Panel1),
      StartButton(&Panel1),
      StopButton(&Panel1),
      WeiterButton(&Panel1),
      RunAnnouncement(this) {
    // Window SimulationForm: Left 196, Top 111; its client area is 675 × 465 (the outer
    // 691 × 504 of the definition is the frame the window system adds). Sizeable.
    SetPosition(196, 111);
    SetClientSize(kClientWidth, kClientHeight);
    SetCaption("Simulationsfeld");
    SetColor(clBtnFace);
    SetFont(TFont{"MS Sans Serif", -11, clWindowText});
    SetAccessibleName("Simulationsfeld");  // the title, in every language
    OnCreate = [this] { FormCreate(); };

    SimulationImage.SetBounds(0, 0, 560, 465);
    SimulationImage.SetAlign(alClient);
    SimulationImage.SetAccessibleName(Translate("SimulationForm", "Simulation field"));

    Panel1.SetBounds(560, 0, 115, 465);
    Panel1.SetAlign(alRight);
    Panel1.SetCaption("x:");  // drawn centred, where Ball2vxSpinEdit covers it
    Panel1.SetTabOrder(0);
    Panel1.SetAccessibleName(Translate("SimulationForm", "Start values and run control"));

    FlugTimer.SetEnabled(false);
    FlugTimer.SetInterval(50);
    FlugTimer.OnTimer = [this] { FlugTimerTimer(); };

    DefineSpinEdit(Ball1xposSpinEdit, 24, kXposRange, 100, 0,
                   Translate("SimulationForm", "Ball 1 x position"),
                   Translate("SimulationForm", "pixels"));
    DefineSpinEdit(Ball1yposSpinEdit, 48, kYposRange, 210, 1,
                   Translate("SimulationForm", "Ball 1 y position"),
                   Translate("SimulationForm", "pixels"));
    DefineSpinEdit(Ball1vxSpinEdit, 72, kVelocityRange, 8, 3,
                   Translate("SimulationForm", "Ball 1 x velocity"),
                   Translate("SimulationForm", "pixels per tick"));
    DefineSpinEdit(Ball1vySpinEdit, 96, kVelocityRange, 0, 2,
                   Translate("SimulationForm", "Ball 1 y velocity"),
                   Translate("SimulationForm", "pixels per tick"));
    DefineSpinEdit(Ball1radiusSpinEdit, 120, kRadiusRange, 22, 8,
                   Translate("SimulationForm", "Ball 1 radius"),
                   Translate("SimulationForm", "pixels"));
    DefineSpinEdit(Ball2xposSpinEdit, 168, kXposRange, 400, 7,
                   Translate("SimulationForm", "Ball 2 x position"),
                   Translate("SimulationForm", "pixels"));
    DefineSpinEdit(Ball2yposSpinEdit, 192, kYposRange, 190, 6,
                   Translate("SimulationForm", "Ball 2 y position"),
                   Translate("SimulationForm", "pixels"));
    DefineSpinEdit(Ball2vxSpinEdit, 216, kVelocityRange, -8, 5,
                   Translate("SimulationForm", "Ball 2 x velocity"),
                   Translate("SimulationForm", "pixels per tick"));
    DefineSpinEdit(Ball2vySpinEdit, 240, kVelocityRange, 0, 4,
                   Translate("SimulationForm", "Ball 2 y velocity"),
                   Translate("SimulationForm", "pixels per tick"));
    DefineSpinEdit(Ball2radiusSpinEdit, 264, kRadiusRange, 16, 9,
                   Translate("SimulationForm", "Ball 2 radius"),
                   Translate("SimulationForm", "pixels"));

    DefineLabel(Label1, 28, 8, "x:", Ball1xposSpinEdit);
    DefineLabel(Label2, 54, 8, "y:", Ball1yposSpinEdit);
    DefineLabel(Label4, 76, 15, "Vx:", Ball1vxSpinEdit);
    DefineLabel(Label3, 100, 15, "Vy:", Ball1vySpinEdit);
    DefineLabel(Label17, 126, 6, "r:", Ball1radiusSpinEdit);
    DefineLabel(Label5, 172, 8, "x:", Ball2xposSpinEdit);
    DefineLabel(Label6, 198, 8, "y:", Ball2yposSpinEdit);
    DefineLabel(Label7, 220, 15, "Vx:", Ball2vxSpinEdit);
    DefineLabel(Label8, 244, 15, "Vy:", Ball2vySpinEdit);
    DefineLabel(Label18, 270, 6, "r:", Ball2radiusSpinEdit);

    DefineButton(StartButton, 324, "Start", true, 10, Translate("SimulationForm", "Start"),
                 [this] { StartButtonClick(); });
    DefineButton(WeiterButton, 368, "weiter", false, 12,
                 Translate("SimulationForm", "weiter (continue)"), [this] { WeiterButtonClick(); });
    DefineButton(StopButton, 412, "Stop", true, 11, Translate("SimulationForm", "Stop"),
                 [this] { StopButtonClick(); });

    SimulationImage.OnResize = [this] { SimulationImageResize(); };

    // The smallest window: every control of the panel whole inside the panel's bevel, and
    // beside the panel a field that holds a ball of the largest radius at the largest start
    // speed. Move reflects a centre radius + 1 pixels from each wall; a centre between the
    // two limits stays between them, one reflection per wall, while the limits are at least
    // a tick's travel apart. With less room a ball is mirrored off both walls in one Move
    // and drifts out of the field (at exactly 2 * radius + 2 it leaves by a tick's travel
    // every tick). The frame plays no part: discs reach into it at any size.
    int right = 0;
    int bottom = 0;
    for (const TControl* control : Panel1.Controls()) {
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    const int bevel = Panel1.BevelWidth();
    const int speed = std::max(-kVelocityRange.minValue, kVelocityRange.maxValue);
    const int field = 2 * kRadiusRange.maxValue + 2 + speed;
    SetMinClientSize(std::max(Panel1.Width(), right + bevel) + field,
                     std::max(bottom + bevel, field));

    // Every control that takes the focus says the field's state after its own description,
    // so that a screen reader's "where am I" tells it without a tab stop on the field. Only
    // the focused control follows the field; the others catch up as the focus comes, before
    // the screen reader reads them: a screen reader asks back about every change it hears
    // of, and thirteen a second cost the program four times the CPU of its run.
    for (TControl* control : Panel1.Controls()) {
        if (auto* focusable = dynamic_cast<TWinControl*>(control)) {
            ownDescriptions_.emplace_back(focusable, focusable->AccessibleDescription());
            focusable->OnEnter = [this, focusable, own = focusable->AccessibleDescription()] {
                DescribeControl(*focusable, own);
            };
        }
    }
    DescribeField();
    for (const auto& [control, own] : ownDescriptions_) {
        DescribeControl(*control, own);
    }
}

void TSimulationForm::FormCreate() {
    const int width = SimulationImage.Width();
    const int height = SimulationImage.Height();
    // The bitmap follows the control's size at every field reset. Kept at its first size,
    // it showed the frame where the balls do not bounce after the window was resized, and
    // hid part of the field, even after a new Start. Between resets it only grows
    // (SimulationImageResize).
    SimulationImage.SetBitmapSize(width, height);
    ResetField(SimulationImage.Canvas(), width, height);
}

void TSimulationForm::FlugTimerTimer() {
    TCanvas& canvas = SimulationImage.Canvas();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        TBall& ball = Balls[i];
        ball.Draw(canvas);       // erases the disc of the previous tick, or of Start
        TrailDot(canvas, ball);  // the centre before this tick's move
        ball.Move(SimulationImage.Width(), SimulationImage.Height());
    }
    Collide();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
    if (DescriptionClock() - describedAt_ >= std::chrono::seconds(1)) {
        DescribeInTurn();
    }
}

std::array<TSpinEdit*, 5> TSimulationForm::StartValueSpinEdits(std::uint32_t ball) {
    assert(ball == 1 || ball == 2);
    if (ball == 1) {
        return {&Ball1xposSpinEdit, &Ball1yposSpinEdit, &Ball1vxSpinEdit, &Ball1vySpinEdit,
                &Ball1radiusSpinEdit};
    }
    return {&Ball2xposSpinEdit, &Ball2yposSpinEdit, &Ball2vxSpinEdit, &Ball2vySpinEdit,
            &Ball2radiusSpinEdit};
}

void TSimulationForm::StartButtonClick() {
    FormCreate();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        InitBall(Balls[i], StartValueSpinEdits(i));
    }
    TCanvas& canvas = SimulationImage.Canvas();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
    FlugTimer.SetEnabled(true);  // a running timer keeps its rhythm
    WeiterButton.SetEnabled(false);
    ballsSet_ = true;
    // Announced before the descriptions change, here and at Stop and weiter: a screen reader
    // takes the events in turn, and fourteen description changes first held it back by
    // half a second.
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Started));
    DescribeField();
}

void TSimulationForm::SimulationImageResize() {
    // The walls follow the control at once (Move reads its size); the bitmap grows with it,
    // so that no ball flies off the picture into the window's background. It keeps its
    // size when the control shrinks, so that growing again brings back all that was drawn;
    // the next field reset fits it to the control.
    if (!SimulationImage.HasBitmap()) {
        return;  // the first field reset makes it at the control's size
    }
    const int width = std::max(SimulationImage.Width(), SimulationImage.BitmapWidth());
    const int height = std::max(SimulationImage.Height(), SimulationImage.BitmapHeight());
    if (width == SimulationImage.BitmapWidth() && height == SimulationImage.BitmapHeight()) {
        return;
    }
    // Between handlers both discs are on the field. They come off the old bitmap and go back
    // on the grown one: a disc that the old edge clipped is then whole, and the next tick's
    // erase, which draws it whole, restores every pixel instead of leaving its new part.
    TCanvas& canvas = SimulationImage.Canvas();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
    SimulationImage.SetBitmapSize(width, height);
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
}

void TSimulationForm::StopButtonClick() {
    FlugTimer.SetEnabled(false);
    WeiterButton.SetEnabled(true);
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Paused));
    DescribeField();
}

void TSimulationForm::WeiterButtonClick() {
    FlugTimer.SetEnabled(true);
    // Heard before the focus move, which the screen reader says at length.
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Resumed));
    // A disabled button hands the focus on along the tab order, which wraps round to the
    // first spin edit; the next thing to do is to pause again.
    if (WeiterButton.Focused()) {
        StopButton.SetFocus();
    }
    WeiterButton.SetEnabled(false);
    DescribeField();
}

std::string TSimulationForm::FieldState() const {
    const TRunState state = FlugTimer.Enabled()      ? TRunState::Running
                            : WeiterButton.Enabled() ? TRunState::Paused
                                                     : TRunState::Idle;
    return FieldDescription(state, ballsSet_);
}

void TSimulationForm::DescribeField() {
    SimulationImage.SetAccessibleDescription(FieldState());
    DescribeFocusedControl();
    describeControlNext_ = false;
    describedAt_ = DescriptionClock();
}

void TSimulationForm::DescribeInTurn() {
    // One description change a second while running, as the field alone had: a screen
    // reader asks back about each, and two a second put the program above its CPU budget
    // with Orca listening. Each of the two is then at most two seconds old.
    if (describeControlNext_ && DescribeFocusedControl()) {
        describeControlNext_ = false;
    } else {
        SimulationImage.SetAccessibleDescription(FieldState());
        describeControlNext_ = true;
    }
    describedAt_ = DescriptionClock();
}

bool TSimulationForm::DescribeFocusedControl() {
    for (const auto& [control, own] : ownDescriptions_) {
        if (control->Focused()) {
            DescribeControl(*control, own);
            return true;
        }
    }
    return false;
}

void TSimulationForm::DescribeControl(TWinControl& control, const std::string& own) {
    control.SetAccessibleDescription(ControlDescription(own, FieldState()));
}
