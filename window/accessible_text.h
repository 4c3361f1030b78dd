#pragma once
// What a screen reader says about the window beyond the controls' names: plain words, and
// numbers with the minus sign the spin edits show and take (U+002D), so that a negative
// number sounds the same in a value, in a range and in the field's state.

#include <string>
#include <string_view>

/// The run state as a screen reader hears it.
enum class TRunState {
    Idle,     ///< no run yet: the timer is off and "weiter" disabled
    Running,  ///< the timer is on
    Paused    ///< "Stop" came last: the timer is off and "weiter" enabled
};

/// What a button of the run control did, as a screen reader announces it.
enum class TRunChange {
    Started,  ///< Start: a new run from the spin edits
    Paused,   ///< Stop
    Resumed   ///< weiter
};

/// An integer as read aloud: "-8", "0", "521", as a spin edit shows it.
std::string SpokenInteger(long long value);

/// A control's accessible name that begins with its visible caption as it reads, without
/// the colon, and then says what the control holds: "Vx, ball 1 x velocity". A user of
/// speech input finds the control by the word on the screen ("click Vx"), in every language.
std::string CaptionedName(std::string_view caption, std::string_view meaning);

/// A spin edit's range with its unit: "-20 to 20 pixels per tick".
std::string RangeDescription(int minValue, int maxValue, std::string_view unit);

/// The field in plain words: the run state and, once a Start has set the balls, where each
/// ball is and how it moves, rounded to whole pixels: "Running. Ball 1 at 236, 210, moving
/// 2, 4 per tick; ball 2 at 264, 190, moving 7, -11 per tick". A run in slow motion
/// (`slowMotion` above 1) says its speed: "Running, 4 times slower. Ball 1 at ...".
std::string FieldDescription(TRunState state, bool ballsSet, int slowMotion = 1);

/// What a screen reader announces after a single step: the tick and the balls as the
/// field's description gives them: "Tick 18: ball 1 at 236, 210, moving 2, 4 per tick; ball 2
/// at ...".
std::string StepAnnouncement(unsigned long long tick);

/// What a screen reader hears when the sound is switched on or off: "Sound on." or "Sound off."
std::string SoundAnnouncement(bool on);

/// A control's description with the field's state after it, so that a screen reader's
/// "where am I" says both wherever the focus is: "0 to 521 pixels. Idle. No balls on the
/// field"; a control without a description of its own gets the field's alone.
std::string ControlDescription(std::string_view own, std::string_view field);

/// What a screen reader announces when a button of the run control has been pressed:
/// after Start the field as FieldDescription says it (the balls' start positions), after
/// Stop "Paused", after weiter "Running" ("Running, 4 times slower" in slow motion).
std::string RunChangeAnnouncement(TRunChange change, int slowMotion = 1);
