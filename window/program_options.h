#pragma once
// The program's options: start values for both balls and an immediate start, so that a
// desktop shortcut can open a prepared scene.

#include <cstdint>
#include <optional>
#include <string>

#include "core/record_row.h"
#include "window/scene.h"

class TCommandLine;

/// What the command line asks of the window: the scene of --ball1 X,Y,VX,VY,R, --ball2 and
/// --start, and a record.
struct TProgramOptions : TScene {
    std::string record;  ///< --record FILE: the runs' record, empty for none
    /// --record-form de|international: how the record is written; nothing for the form of
    /// the program's language
    std::optional<TRecordForm> recordForm;

    /// --ticks N: that many ticks with no window, then the program ends; nothing for a window
    std::optional<std::uint32_t> ticks;

    /// --picture FILE: the field's picture at each Stop, or at the end of --ticks; empty for
    /// none
    std::string picture;

    int slowMotion = 1;   ///< --slow N: the tick's period N × 50 ms, 1 at full speed
    bool events = false;  ///< --events: a line on standard output for each event
    bool sound = false;   ///< --sound: each wall bounce and the collision heard
};

/// The most ticks --ticks runs.
inline constexpr std::uint32_t kMaxTicks = 1000000;

/// Adds --ball1, --ball2, --start, --record, --record-form, --ticks, --scene, --picture, --slow,
/// --events and --sound to the command line.
void DefineProgramOptions(TCommandLine& commandLine);

/// Reads the program's options from a parsed command line into `options`; returns what is
/// wrong with them, or nothing. A record's path is checked here: one that cannot be written
/// is wrong before any window opens.
std::optional<std::string> ReadProgramOptions(const TCommandLine& commandLine,
                                              TProgramOptions& options);
