#pragma once
// What a screen reader says about the window beyond the controls' names: plain words,
// numbers with a real minus sign (U+2212), which speech reads as "minus".

#include <string>
#include <string_view>

/// The run state as a screen reader hears it.
enum class TRunState {
    Idle,     ///< no run yet: the timer is off and "weiter" disabled
    Running,  ///< the timer is on
    Paused    ///< "Stop" came last: the timer is off and "weiter" enabled
};

/// An integer as read aloud: "−8", "0", "521".
std::string SpokenInteger(long long value);

/// A spin edit's range with its unit: "−20 to 20 pixels per tick".
std::string RangeDescription(int minValue, int maxValue, std::string_view unit);

/// The field in plain words: the run state and, once a Start has set the balls, where each
/// ball is and how it moves, rounded to whole pixels: "Running. Ball 1 at 236, 210, moving
/// 2, 4 per tick; ball 2 at 264, 190, moving 7, −11 per tick".
std::string FieldDescription(TRunState state, bool ballsSet);
