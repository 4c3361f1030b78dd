#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/announcement.h"
#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"

/// The range of a start value's spin edit.
struct TValueRange {
    int minValue;  ///< the smallest value
    int maxValue;  ///< the largest value
};

// The spin edits' ranges, the same for both balls. The command line checks its start values
// against them too.
inline constexpr TValueRange kXposRange{0, 521};       ///< centre x, in pixels
inline constexpr TValueRange kYposRange{0, 477};       ///< centre y, in pixels
inline constexpr TValueRange kVelocityRange{-20, 20};  ///< vx and vy, in pixels per tick
inline constexpr TValueRange kRadiusRange{1, 100};     ///< radius, in pixels

/// The program's one window: the field on the left, the start values of both balls and the
/// run control on the right.
class TSimulationForm : public TForm {
public:
    /// Builds the window and all its controls from the window definition; OnCreate fires
    /// afterwards (TApplication::CreateForm, MakeForm).
    explicit TSimulationForm();

    static constexpr int kClientWidth = 675;   ///< the client area's width as defined, pixels
    static constexpr int kClientHeight = 465;  ///< its height, pixels

    TImage SimulationImage;  ///< the field; its current size is the field size
    TTimer FlugTimer;        ///< drives the tick, every 50 ms while enabled
    TPanel Panel1;           ///< holds all input controls

    TSpinEdit Ball1xposSpinEdit;    ///< start x of ball 1, in pixels
    TSpinEdit Ball1yposSpinEdit;    ///< start y of ball 1, in pixels
    TSpinEdit Ball1vxSpinEdit;      ///< start x velocity of ball 1, in pixels per tick
    TSpinEdit Ball1vySpinEdit;      ///< start y velocity of ball 1, in pixels per tick
    TSpinEdit Ball1radiusSpinEdit;  ///< radius of ball 1, in pixels
    TSpinEdit Ball2xposSpinEdit;    ///< start x of ball 2, in pixels
    TSpinEdit Ball2yposSpinEdit;    ///< start y of ball 2, in pixels
    TSpinEdit Ball2vxSpinEdit;      ///< start x velocity of ball 2, in pixels per tick
    TSpinEdit Ball2vySpinEdit;      ///< start y velocity of ball 2, in pixels per tick
    TSpinEdit Ball2radiusSpinEdit;  ///< radius of ball 2, in pixels

    TLabel Label1;   ///< "x:" of ball 1
    TLabel Label2;   ///< "y:" of ball 1
    TLabel Label3;   ///< "Vy:" of ball 1
    TLabel Label4;   ///< "Vx:" of ball 1
    TLabel Label5;   ///< "x:" of ball 2
    TLabel Label6;   ///< "y:" of ball 2
    TLabel Label7;   ///< "Vx:" of ball 2
    TLabel Label8;   ///< "Vy:" of ball 2
    TLabel Label17;  ///< "r:" of ball 1
    TLabel Label18;  ///< "r:" of ball 2

    TButton StartButton;   ///< starts a run from the spin edits
    TButton StopButton;    ///< pauses the run
    TButton WeiterButton;  ///< resumes a paused run

    TAnnouncement RunAnnouncement;  ///< tells a screen reader that a run began, paused or went on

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
    /// Grows the field's bitmap to the resized control, the discs kept whole on it; it
    /// never shrinks between field resets.
    void SimulationImageResize();

    /// The clock that paces the descriptions while running, at most one change a second so
    /// that a screen reader is not flooded at 20 ticks a second; tests set their own.
    std::function<std::chrono::steady_clock::time_point()> DescriptionClock =
        std::chrono::steady_clock::now;

private:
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
    bool describeControlNext_ = false;                   // the focused control's turn
    // The focusable controls with the description each was defined with.
    std::vector<std::pair<TWinControl*, std::string>> ownDescriptions_;
};

/// The window, set by Application.CreateForm.
extern TSimulationForm* SimulationForm;
