#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ball.h"
#include "core/record_row.h"
#include "platform/announcement.h"
#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/sound.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"
#include "window/scene.h"

class TBall;
#include "window/quantities_text.h"

/// The range of a start value's spin edit.
struct TValueRange {
    int minValue;  ///< the smallest value
    int maxValue;  ///< the largest value
};

/// The program's one window: the field on the left, the start values of both balls and the
/// run control on the right.
class TSimulationForm : public TForm {
public:
    /// Builds the window and all its controls from the window definition; OnCreate fires
    /// afterwards (TApplication::CreateForm, MakeForm).
    explicit TSimulationForm();

    static constexpr int kClientWidth = 675;   ///< the client area's width as defined, pixels
    static constexpr int kClientHeight = 465;  ///< its height, pixels
    static constexpr int kFieldWidth = 560;    ///< the field's width as defined, pixels
    static constexpr int kFieldHeight = 465;   ///< its height, pixels

    TImage SimulationImage{this};  ///< the field; its current size is the field size
    TTimer FlugTimer{this};        ///< drives the tick, every 50 ms while enabled
    TPanel Panel1{this};           ///< holds all input controls

    TSpinEdit Ball1xposSpinEdit{&Panel1};    ///< start x of ball 1, in pixels
    TSpinEdit Ball1yposSpinEdit{&Panel1};    ///< start y of ball 1, in pixels
    TSpinEdit Ball1vxSpinEdit{&Panel1};      ///< start x velocity of ball 1, in pixels per tick
    TSpinEdit Ball1vySpinEdit{&Panel1};      ///< start y velocity of ball 1, in pixels per tick
    TSpinEdit Ball1radiusSpinEdit{&Panel1};  ///< radius of ball 1, in pixels
    TSpinEdit Ball2xposSpinEdit{&Panel1};    ///< start x of ball 2, in pixels
    TSpinEdit Ball2yposSpinEdit{&Panel1};    ///< start y of ball 2, in pixels
    TSpinEdit Ball2vxSpinEdit{&Panel1};      ///< start x velocity of ball 2, in pixels per tick
    TSpinEdit Ball2vySpinEdit{&Panel1};      ///< start y velocity of ball 2, in pixels per tick
    TSpinEdit Ball2radiusSpinEdit{&Panel1};  ///< radius of ball 2, in pixels

    TLabel Label1{&Panel1};   ///< "x:" of ball 1
    TLabel Label2{&Panel1};   ///< "y:" of ball 1
    TLabel Label3{&Panel1};   ///< "Vy:" of ball 1
    TLabel Label4{&Panel1};   ///< "Vx:" of ball 1
    TLabel Label5{&Panel1};   ///< "x:" of ball 2
    TLabel Label6{&Panel1};   ///< "y:" of ball 2
    TLabel Label7{&Panel1};   ///< "Vx:" of ball 2
    TLabel Label8{&Panel1};   ///< "Vy:" of ball 2
    TLabel Label17{&Panel1};  ///< "r:" of ball 1
    TLabel Label18{&Panel1};  ///< "r:" of ball 2

    TButton StartButton{&Panel1};   ///< starts a run from the spin edits
    TButton StopButton{&Panel1};    ///< pauses the run
    TButton WeiterButton{&Panel1};  ///< resumes a paused run

    /// Tells a screen reader that a run began, paused or went on.
    TAnnouncement RunAnnouncement{this};

    /// The events heard: each wall bounce and the collision, off until switched on.
    TSound Sound;

    /// Called once Start has set the balls and drawn them: a run begins (its record, when
    /// the program keeps one).
    TNotifyEvent OnRunStarted;
    /// Called once Stop has paused a running run.
    TNotifyEvent OnRunPaused;
    /// Called at the end of every tick, with what happened in it.
    std::function<void(const TTickEvents& events)> OnTicked;

    /// Called at the end of every tick recorded that had an event (a wall bounce or the
    /// collision), with the balls before and after it.
    std::function<void(const TEventValues& event)> OnEvent;
    /// Called whenever the numbers pupils compare change (at Start, at an event, at a step),
    /// with them in one line: the page shows them below the window.
    std::function<void(const std::string& numbers)> OnNumbers;
    /// The record's form whose names and numbers the field's tooltip and description use.
    TRecordForm NumbersForm = TRecordForm::International;

    /// The field's numbers as its tooltip and the page's line show them, groups ended by
    /// `groupEnd`: each ball's m, v, p and E, the totals, and the last event's before and after.
    std::string Numbers(std::string_view groupEnd) const;

    /// The five spin edits of ball 1 or 2, in the order a ball's start values are read: x,
    /// y, vx, vy, radius.
    std::array<TSpinEdit*, 5> StartValueSpinEdits(std::uint32_t ball);

    /// The field reset on the bitmap of SimulationImage, at the control's current size.
    void FormCreate();
    /// The tick: erase, dot and move each ball, collide, draw both again.
    void FlugTimerTimer();
    /// Starts a run: field reset, balls set from the spin edits and drawn, timer on.
    void StartButtonClick();
    /// Pauses: timer off, "weiter" enabled.
    void StopButtonClick();
    /// Resumes from the balls' current state: timer on, "weiter" disabled, and the focus,
    /// if "weiter" had it, on "Stop".
    void WeiterButtonClick();
    /// While paused: one tick forward, as weiter and at once Stop would leave it after a
    /// tick (the field, the record's row, the buttons); a tick recorded already is not
    /// recorded again. A screen reader hears the tick and the balls.
    void StepForward();
    /// While paused: one tick back, exactly, by replaying the run from its Start onto a
    /// reset field; never before the Start. The record is left as it is.
    void StepBack();
    /// Switches the events' sound on or off; a screen reader hears which.
    void SetSoundEnabled(bool enabled);
    /// The ticks since the run's Start that the field shows now.
    std::uint64_t Tick() const { return ticks_; }
    /// Grows the field's bitmap to the resized control, the discs kept whole on it; it
    /// never shrinks between field resets.
    void SimulationImageResize();

    /// Runs every tick `factor` times the 50 ms period (1 to kSlowestMotion), the same tick
    /// as at full speed; the run state a screen reader hears says the speed.
    void SetSlowMotion(int factor);
    /// The factor the tick's period is stretched by: 1 at full speed.
    int SlowMotion() const { return slowMotion_; }

    /// The clock that paces the descriptions while running, at most one change a second so
    /// that a screen reader is not flooded at 20 ticks a second; tests set their own.
    std::function<std::chrono::steady_clock::time_point()> DescriptionClock =
        std::chrono::steady_clock::now;

private:
    /// The walls a tick bounced off: the field's size from that tick on.
    struct TWalls {
        std::uint64_t firstTick;  // the first tick with these walls
        int width;                // the field's width, pixels
        int height;               // its height, pixels
    };

    /// One tick on the field: erase, dot and move each ball, collide, draw both again. A tick
    /// the run has had already bounces off the walls it had then.
    TTickEvents MoveOneTick();
    /// Whether a run is paused: a Start set the balls, and Stop came last.
    bool Paused() const;
    /// Tells a screen reader where a step left the balls.
    void AnnounceStep();
    /// Brings the field's tooltip and the page's line up to the numbers now.
    void ShowNumbers();
    /// The field's own description: its state, then the numbers.
    std::string FieldStateWithNumbers() const;
    /// Makes every focusable control of the panel say the field's state after its own
    /// description, and says it on the field.
    void FollowTheFieldInDescriptions();
    /// The field's state in words, as it is now.
    std::string FieldState() const;
    /// Says on the field's accessible description what it shows now, and on the focused
    /// control's after its own description; a control that gets the focus later says it
    /// then.
    void DescribeField();
    /// While running: the field's description or the focused control's, in turn.
    void DescribeInTurn();
    /// Brings the focused control's description up to the field's state; false when no
    /// control of the panel has the focus.
    bool DescribeFocusedControl();
    /// Brings a focusable control's description up to the field's state.
    void DescribeControl(TWinControl& control, const std::string& own);

    std::chrono::steady_clock::time_point describedAt_;  // of the last description
    bool ballsSet_ = false;                              // whether a Start has set the balls
    int slowMotion_ = 1;                                 // the tick's period in 50 ms
    // The run as Start set it, which a step back replays: the balls, the field's size, and
    // the walls of every tick so far (a resize during the run changes them).
    TBall startBalls_[BallCount];
    int startWidth_ = 0;
    int startHeight_ = 0;
    std::vector<TWalls> walls_;
    std::uint64_t ticks_ = 0;                // the tick the field shows
    std::uint64_t recordedTicks_ = 0;        // the furthest tick the run has reached
    std::optional<TEventValues> lastEvent_;  // the last event since the Start
    bool describeControlNext_ = false;       // the focused control's turn
    // The focusable controls with the description each was defined with.
    std::vector<std::pair<TWinControl*, std::string>> ownDescriptions_;
};

/// One spin edit of the window's definition, with the label that names it. The window makes
/// its spin edits from these rows and opens with their values; the command line holds its
/// start values to their ranges.
struct TSpinEditDefinition {
    TSpinEdit TSimulationForm::*spinEdit;  ///< the member it defines
    std::uint32_t ball;                    ///< whose start value it holds: 1 or 2
    const char* name;   ///< the start value as the command line names it: x, y, vx, vy or r
    int top;            ///< Top in the panel, in pixels; every spin edit is 57 × 22 at Left 32
    TValueRange range;  ///< MinValue and MaxValue
    int value;          ///< the Value the window opens with: the default start value
    int tabOrder;       ///< TabOrder among the panel's controls
    const char* accessibleName;  ///< the ball and quantity, untranslated (context SimulationForm);
                                 ///< the accessible name is the caption, then this
    const char* unit;            ///< what its range counts, untranslated (context SimulationForm)
    TLabel TSimulationForm::*label;  ///< the label beside it
    int labelTop;                    ///< the label's Top; every label is 13 high at Left 15
    int labelWidth;                  ///< the label's Width, in pixels
    const char* caption;             ///< the label's Caption, the same in every language
};

/// The window's spin edits: ball 1's x, y, vx, vy and radius, then ball 2's.
std::span<const TSpinEditDefinition, 10> SpinEditDefinitions();

/// The spin edits of ball 1 or 2, in the order a ball's start values are read: x, y, vx, vy,
/// radius.
std::span<const TSpinEditDefinition, 5> StartValueDefinitions(std::uint32_t ball);

/// Sets a ball at the start of a run from its five start values (x, y, vx, vy, radius), as
/// Start sets it from the spin edits.
void InitBall(TBall& ball, const TStartValues& values);

/// The window, set by Application.CreateForm.
extern TSimulationForm* SimulationForm;
