#include "window/simulation_form.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "core/ball.h"
#include "core/collision.h"
#include "core/translatable.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/translation.h"
#include "window/accessible_text.h"
#include "window/event_sound.h"
#include "window/field_drawing.h"
#include "window/slow_motion.h"

TSimulationForm* SimulationForm = nullptr;

namespace {

// Both balls are pure red at every start.
constexpr TColor kBallColor = clRed;

// The start values' ranges, the same for both balls.
constexpr TValueRange kXposRange{0, 521};       // centre x, in pixels
constexpr TValueRange kYposRange{0, 477};       // centre y, in pixels
constexpr TValueRange kVelocityRange{-20, 20};  // vx and vy, in pixels per tick
constexpr TValueRange kRadiusRange{1, 100};     // radius, in pixels

constexpr const char* kPixels = TRANSLATABLE("SimulationForm", "pixels");
constexpr const char* kPixelsPerTick = TRANSLATABLE("SimulationForm", "pixels per tick");

using Form = TSimulationForm;

constexpr int kTickPeriod = 50;  // milliseconds at full speed

// The window definition: Left, Top, Width, Height and the properties each control sets; all
// else stays at the platform's defaults. A screen reader reads a label's caption as its name;
// the spin edit it labels is named by the caption and then by which ball and quantity it
// holds ("Vx, ball 1 x velocity"), so that speech input reaches it by the word on the screen.
// clang-format off
constexpr TSpinEditDefinition kSpinEdits[] = {
    // spin edit                  ball name  Top  range           Value TabOrder
    //   accessible name                                   unit
    //   label       Top  Width Caption
    {&Form::Ball1xposSpinEdit,    1,   "x",  24,  kXposRange,     100,  0,
     TRANSLATABLE("SimulationForm", "ball 1 x position"),  kPixels,
     &Form::Label1,  28,  8,    "x:"},
    {&Form::Ball1yposSpinEdit,    1,   "y",  48,  kYposRange,     210,  1,
     TRANSLATABLE("SimulationForm", "ball 1 y position"),  kPixels,
     &Form::Label2,  54,  8,    "y:"},
    {&Form::Ball1vxSpinEdit,      1,   "vx", 72,  kVelocityRange, 8,    3,
     TRANSLATABLE("SimulationForm", "ball 1 x velocity"),  kPixelsPerTick,
     &Form::Label4,  76,  15,   "Vx:"},
    {&Form::Ball1vySpinEdit,      1,   "vy", 96,  kVelocityRange, 0,    2,
     TRANSLATABLE("SimulationForm", "ball 1 y velocity"),  kPixelsPerTick,
     &Form::Label3,  100, 15,   "Vy:"},
    {&Form::Ball1radiusSpinEdit,  1,   "r",  120, kRadiusRange,   22,   8,
     TRANSLATABLE("SimulationForm", "ball 1 radius"),      kPixels,
     &Form::Label17, 126, 6,    "r:"},
    {&Form::Ball2xposSpinEdit,    2,   "x",  168, kXposRange,     400,  7,
     TRANSLATABLE("SimulationForm", "ball 2 x position"),  kPixels,
     &Form::Label5,  172, 8,    "x:"},
    {&Form::Ball2yposSpinEdit,    2,   "y",  192, kYposRange,     190,  6,
     TRANSLATABLE("SimulationForm", "ball 2 y position"),  kPixels,
     &Form::Label6,  198, 8,    "y:"},
    {&Form::Ball2vxSpinEdit,      2,   "vx", 216, kVelocityRange, -8,   5,
     TRANSLATABLE("SimulationForm", "ball 2 x velocity"),  kPixelsPerTick,
     &Form::Label7,  220, 15,   "Vx:"},
    {&Form::Ball2vySpinEdit,      2,   "vy", 240, kVelocityRange, 0,    4,
     TRANSLATABLE("SimulationForm", "ball 2 y velocity"),  kPixelsPerTick,
     &Form::Label8,  244, 15,   "Vy:"},
    {&Form::Ball2radiusSpinEdit,  2,   "r",  264, kRadiusRange,   16,   9,
     TRANSLATABLE("SimulationForm", "ball 2 radius"),      kPixels,
     &Form::Label18, 270, 6,    "r:"},
};
// clang-format on

// Each ball's rows come in the order its start values are read (InitBall, the command line).
constexpr bool InStartValueOrder() {
    constexpr std::string_view kOrder[] = {"x", "y", "vx", "vy", "r"};
    for (std::size_t i = 0; i < std::size(kSpinEdits); ++i) {
        if (kSpinEdits[i].ball != i / 5 + 1 || kSpinEdits[i].name != kOrder[i % 5]) {
            return false;
        }
    }
    return std::size(kSpinEdits) == 10;
}
static_assert(InStartValueOrder());

struct TButtonDefinition {
    TButton TSimulationForm::*button;
    int top;  // Top in the panel; every button is 75 × 25 at Left 16
    const char* caption;
    bool enabled;
    int tabOrder;
    const char* accessibleName;  // untranslated, context SimulationForm
    void (TSimulationForm::*onClick)();
};

// clang-format off
constexpr TButtonDefinition kButtons[] = {
    // button             Top  Caption   Enabled TabOrder
    //   accessible name                                   OnClick
    {&Form::StartButton,  324, "Start",  true,   10,
     TRANSLATABLE("SimulationForm", "Start"),              &Form::StartButtonClick},
    {&Form::WeiterButton, 368, "weiter", false,  12,
     TRANSLATABLE("SimulationForm", "weiter (continue)"),  &Form::WeiterButtonClick},
    {&Form::StopButton,   412, "Stop",   true,   11,
     TRANSLATABLE("SimulationForm", "Stop"),               &Form::StopButtonClick},
};
// clang-format on

void DefineSpinEdit(TSimulationForm& form, const TSpinEditDefinition& row) {
    TSpinEdit& spinEdit = form.*row.spinEdit;
    spinEdit.SetBounds(32, row.top, 57, 22);
    spinEdit.SetMinValue(row.range.minValue);
    spinEdit.SetMaxValue(row.range.maxValue);
    spinEdit.SetValue(row.value);
    spinEdit.SetTabOrder(row.tabOrder);
    spinEdit.SetAccessibleName(
        CaptionedName(row.caption, Translate("SimulationForm", row.accessibleName)));
    spinEdit.SetAccessibleDescription(RangeDescription(row.range.minValue, row.range.maxValue,
                                                       Translate("SimulationForm", row.unit)));
    TLabel& label = form.*row.label;
    label.SetBounds(15, row.labelTop, row.labelWidth, 13);
    label.SetCaption(row.caption);
    label.SetFocusControl(&spinEdit);
}

void DefineButton(TSimulationForm& form, const TButtonDefinition& row) {
    TButton& button = form.*row.button;
    button.SetBounds(16, row.top, 75, 25);
    button.SetCaption(row.caption);
    button.SetEnabled(row.enabled);
    button.SetTabOrder(row.tabOrder);
    button.SetAccessibleName(Translate("SimulationForm", row.accessibleName));
    button.OnClick = [&form, onClick = row.onClick] { (form.*onClick)(); };
}

// The smallest client area: every control of the panel whole inside the panel's bevel, and
// beside the panel a field that holds a ball of the largest radius at the largest start
// speed. Move reflects a centre radius + 1 pixels from each wall; a centre between the two
// limits stays between them, one reflection per wall, while the limits are at least a tick's
// travel apart. With less room a ball is mirrored off both walls in one Move and drifts out of
// the field (at exactly 2 * radius + 2 it leaves by a tick's travel every tick). The frame
// plays no part: discs reach into it at any size.
void SetMinimumSize(TSimulationForm& form) {
    int right = 0;
    int bottom = 0;
    for (const TControl* control : form.Panel1.Controls()) {
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    const int bevel = form.Panel1.BevelWidth();
    const int speed = std::max(-kVelocityRange.minValue, kVelocityRange.maxValue);
    const int field = 2 * kRadiusRange.maxValue + 2 + speed;
    form.SetMinClientSize(std::max(form.Panel1.Width(), right + bevel) + field,
                          std::max(bottom + bevel, field));
}

// Sets a ball from its five spin edits, read in this order: x, y, vx, vy, radius. The
// integers of the spin edits' ranges are exact as 32-bit floats.
//
// Each is read clamped to its range, and shows the value used. A click on Start takes the
// focus from the spin edit being left, which clamps it, but a value can reach a spin edit
// that never had the focus (an assistive tool writes its text, a paste, code), and an
// out-of-range radius or position must not reach Init.
void InitBall(TBall& ball, const std::array<TSpinEdit*, 5>& spinEdits) {
    TStartValues values{};
    std::transform(spinEdits.begin(), spinEdits.end(), values.begin(),
                   [](TSpinEdit* spinEdit) { return spinEdit->CommitValue(); });
    ::InitBall(ball, values);
}

}  // namespace

void InitBall(TBall& ball, const TStartValues& values) {
    const auto [x, y, velocityX, velocityY, r] = values;
    ball.Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(velocityX),
              static_cast<float>(velocityY), static_cast<float>(r), kBallColor);
}

std::span<const TSpinEditDefinition, 10> SpinEditDefinitions() {
    return kSpinEdits;
}

std::span<const TSpinEditDefinition, 5> StartValueDefinitions(std::uint32_t ball) {
    assert(ball == 1 || ball == 2);
    return ball == 1 ? SpinEditDefinitions().first<5>() : SpinEditDefinitions().last<5>();
}

TSimulationForm::TSimulationForm() {
    // Window SimulationForm: Left 196, Top 111; its client area is 675 × 465 (the outer
    // 691 × 504 of the definition is the frame the window system adds). Sizeable.
    SetPosition(196, 111);
    SetClientSize(kClientWidth, kClientHeight);
    SetCaption("Simulationsfeld");
    SetColor(clBtnFace);
    SetFont(TFont{"MS Sans Serif", -11, clWindowText});
    SetAccessibleName("Simulationsfeld");  // the title, in every language
    OnCreate = [this] { FormCreate(); };

    SimulationImage.SetBounds(0, 0, kFieldWidth, kFieldHeight);
    SimulationImage.SetAlign(alClient);
    SimulationImage.SetAccessibleName(Translate("SimulationForm", "Simulation field"));

    Panel1.SetBounds(560, 0, 115, 465);
    Panel1.SetAlign(alRight);
    Panel1.SetCaption("x:");  // drawn centred, where Ball2vxSpinEdit covers it
    Panel1.SetTabOrder(0);
    Panel1.SetAccessibleName(Translate("SimulationForm", "Start values and run control"));

    FlugTimer.SetEnabled(false);
    FlugTimer.SetInterval(kTickPeriod);
    FlugTimer.OnTimer = [this] { FlugTimerTimer(); };

    for (const TSpinEditDefinition& row : kSpinEdits) {
        DefineSpinEdit(*this, row);
    }
    for (const TButtonDefinition& row : kButtons) {
        DefineButton(*this, row);
    }
    SimulationImage.OnResize = [this] { SimulationImageResize(); };
    SetMinimumSize(*this);
    FollowTheFieldInDescriptions();
    // Single steps, as a video player steps frames: "." forward, "," back; "m" switches the
    // sound on and off, as a video player mutes.
    OnKeyPress = [this](char key) {
        if (key == '.') {
            StepForward();
        } else if (key == ',') {
            StepBack();
        } else if (key == 'm' || key == 'M') {
            SetSoundEnabled(!Sound.Enabled());
        }
    };
}

void TSimulationForm::FollowTheFieldInDescriptions() {
    // Every control that takes the focus says the field's state after its own description,
    // so that a screen reader's "where am I" tells it without a tab stop on the field. Only
    // the focused control follows the field; the others catch up as the focus comes, before
    // the screen reader reads them: a screen reader asks back about every change it hears
    // of, so each control that followed the field would add a round of questions.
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
    // The bitmap follows the control's size at every field reset, so that the frame is
    // drawn where the balls bounce and the whole field shows. Between resets it only grows
    // (SimulationImageResize).
    SimulationImage.SetBitmapSize(width, height);
    ResetField(SimulationImage.Canvas(), width, height);
}

TTickEvents TSimulationForm::MoveOneTick() {
    const std::uint64_t tick = ticks_ + 1;
    int width = SimulationImage.Width();
    int height = SimulationImage.Height();
    if (tick <= recordedTicks_) {
        // Again, after a step back: the walls it had, so that it is the tick recorded.
        const auto walls =
            std::upper_bound(walls_.begin(), walls_.end(), tick,
                             [](std::uint64_t t, const TWalls& w) { return t < w.firstTick; });
        assert(walls != walls_.begin());
        width = std::prev(walls)->width;
        height = std::prev(walls)->height;
    } else if (walls_.empty() || walls_.back().width != width || walls_.back().height != height) {
        walls_.push_back({tick, width, height});
    }
    const TBall before[BallCount] = {Balls[1], Balls[2]};
    const TTickEvents events = TickField(SimulationImage.Canvas(), width, height);
    ticks_ = tick;  // only a tick that went through counts
    if (events.wall1 || events.wall2 || events.collision) {
        lastEvent_ = TEventValues{tick, events, {before[0], before[1]}, {Balls[1], Balls[2]}};
    }
    return events;
}

void TSimulationForm::SetSoundEnabled(bool enabled) {
    Sound.SetEnabled(enabled);
    RunAnnouncement.Announce(SoundAnnouncement(enabled));
}

void TSimulationForm::FlugTimerTimer() {
    const TTickEvents events = MoveOneTick();
    // Heard at once, in the tick it happens in (a step back's replay is silent).
    if (Sound.Enabled() && lastEvent_ && lastEvent_->tick == ticks_) {
        Sound.Play(EventSound(*lastEvent_, SimulationImage.Width()));
    }
    // The record has each tick once, in order: one run over again after a step back is
    // the same tick, bit for bit.
    if (ticks_ > recordedTicks_) {
        recordedTicks_ = ticks_;
        if (OnTicked) {
            OnTicked(events);
        }
        if (lastEvent_ && lastEvent_->tick == ticks_ && OnEvent) {
            OnEvent(*lastEvent_);
        }
    }
    if (lastEvent_ && lastEvent_->tick == ticks_) {
        ShowNumbers();  // the velocities, momenta and energies change only at an event
    }
    if (DescriptionClock() - describedAt_ >= std::chrono::seconds(1)) {
        DescribeInTurn();
    }
}

bool TSimulationForm::Paused() const {
    return ballsSet_ && !FlugTimer.Enabled() && WeiterButton.Enabled();
}

void TSimulationForm::StepForward() {
    if (!Paused()) {
        return;
    }
    FlugTimerTimer();
    AnnounceStep();
    DescribeField();
}

void TSimulationForm::StepBack() {
    if (!Paused()) {
        return;
    }
    if (ticks_ > 0) {
        // The run is deterministic: the field as Start left it, then every tick but the
        // last, gives the field and the balls of one tick earlier, pixel for pixel. The
        // bitmap keeps the size it has grown to, its new parts white as they came.
        const std::uint64_t target = ticks_ - 1;
        const int width = SimulationImage.BitmapWidth();
        const int height = SimulationImage.BitmapHeight();
        SimulationImage.SetBitmapSize(startWidth_, startHeight_);
        ResetField(SimulationImage.Canvas(), startWidth_, startHeight_);
        SimulationImage.SetBitmapSize(std::max(width, startWidth_), std::max(height, startHeight_));
        TCanvas& canvas = SimulationImage.Canvas();
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Balls[i] = startBalls_[i - 1];
            Balls[i].Draw(canvas);
        }
        ticks_ = 0;
        lastEvent_.reset();
        while (ticks_ < target) {
            MoveOneTick();
        }
        ShowNumbers();
    }
    AnnounceStep();
    DescribeField();
}

std::string TSimulationForm::Numbers(std::string_view groupEnd) const {
    if (!ballsSet_) {
        return "";  // no run yet
    }
    return NumbersText(Balls[1], Balls[2], lastEvent_ ? &*lastEvent_ : nullptr, NumbersForm,
                       groupEnd);
}

void TSimulationForm::ShowNumbers() {
    SimulationImage.SetHint(Numbers("\n"));
    if (OnNumbers) {
        OnNumbers(Numbers(" | "));
    }
}

std::string TSimulationForm::FieldStateWithNumbers() const {
    const std::string numbers = Numbers(". ");
    return numbers.empty() ? FieldState() : FieldState() + ". " + numbers;
}

void TSimulationForm::AnnounceStep() {
    RunAnnouncement.Announce(StepAnnouncement(ticks_));
}

std::array<TSpinEdit*, 5> TSimulationForm::StartValueSpinEdits(std::uint32_t ball) {
    const std::span<const TSpinEditDefinition, 5> rows = StartValueDefinitions(ball);
    std::array<TSpinEdit*, 5> spinEdits{};
    std::transform(rows.begin(), rows.end(), spinEdits.begin(),
                   [this](const TSpinEditDefinition& row) { return &(this->*row.spinEdit); });
    return spinEdits;
}

void TSimulationForm::StartButtonClick() {
    FormCreate();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        InitBall(Balls[i], StartValueSpinEdits(i));
        startBalls_[i - 1] = Balls[i];
    }
    startWidth_ = SimulationImage.BitmapWidth();
    startHeight_ = SimulationImage.BitmapHeight();
    walls_.clear();
    ticks_ = 0;
    recordedTicks_ = 0;
    lastEvent_.reset();
    TCanvas& canvas = SimulationImage.Canvas();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
    if (OnRunStarted) {
        OnRunStarted();
    }
    FlugTimer.SetEnabled(true);  // a running timer keeps its rhythm
    WeiterButton.SetEnabled(false);
    ballsSet_ = true;
    ShowNumbers();
    // Announced before the descriptions change, here and at Stop and weiter: a screen reader
    // takes the events in turn, and would speak the announcement only after asking back
    // about every description change queued ahead of it.
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Started, slowMotion_));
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
    const bool running = FlugTimer.Enabled();
    FlugTimer.SetEnabled(false);
    WeiterButton.SetEnabled(true);
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Paused));
    DescribeField();
    if (running && OnRunPaused) {
        OnRunPaused();
    }
}

void TSimulationForm::WeiterButtonClick() {
    FlugTimer.SetEnabled(true);
    // Heard before the focus move, which the screen reader says at length.
    RunAnnouncement.Announce(RunChangeAnnouncement(TRunChange::Resumed, slowMotion_));
    // A disabled button hands the focus on along the tab order, which wraps round to the
    // first spin edit; the next thing to do is to pause again.
    if (WeiterButton.Focused()) {
        StopButton.SetFocus();
    }
    WeiterButton.SetEnabled(false);
    DescribeField();
}

void TSimulationForm::SetSlowMotion(int factor) {
    assert(factor >= 1 && factor <= kSlowestMotion);
    slowMotion_ = factor;
    // Only the pause between ticks grows: each tick does what it does at full speed.
    FlugTimer.SetInterval(kTickPeriod * factor);
    DescribeField();
}

std::string TSimulationForm::FieldState() const {
    const TRunState state = FlugTimer.Enabled()      ? TRunState::Running
                            : WeiterButton.Enabled() ? TRunState::Paused
                                                     : TRunState::Idle;
    return FieldDescription(state, ballsSet_, slowMotion_);
}

void TSimulationForm::DescribeField() {
    SimulationImage.SetAccessibleDescription(FieldStateWithNumbers());
    DescribeFocusedControl();
    describeControlNext_ = false;
    describedAt_ = DescriptionClock();
}

void TSimulationForm::DescribeInTurn() {
    // One description change a second while running, the field's and the focused control's
    // in turn: a screen reader asks back about each change it hears of, and each costs the
    // program a round of its own. Each of the two is then at most two seconds old.
    if (describeControlNext_ && DescribeFocusedControl()) {
        describeControlNext_ = false;
    } else {
        SimulationImage.SetAccessibleDescription(FieldStateWithNumbers());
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
