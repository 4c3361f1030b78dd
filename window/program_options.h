#pragma once
// The program's options: start values for both balls and an immediate start, so that a
// desktop shortcut can open a prepared scene.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TCommandLine;
class TSimulationForm;

/// The start values of one ball, in the order of its spin edits: x, y, vx, vy, radius.
using TStartValues = std::array<int, 5>;

/// What the command line asks of the window.
struct TProgramOptions {
    std::optional<TStartValues> ball1;  ///< --ball1 X,Y,VX,VY,R
    std::optional<TStartValues> ball2;  ///< --ball2 X,Y,VX,VY,R
    bool start = false;                 ///< --start: press "Start" once the window is shown
    std::string record;                 ///< --record FILE: the runs' record, empty for none
};

/// Adds --ball1, --ball2, --start and --record to the command line.
void DefineProgramOptions(TCommandLine& commandLine);

/// Reads "X,Y,VX,VY,R", given to --ball1 or --ball2 (`ball` 1 or 2), into `values`. Returns
/// what is wrong instead, in one line that names the option, the value and the range
/// ("--ball1: x 900 is outside 0..521"), or nothing when the five integers all lie in the
/// ranges of the ball's spin edits.
std::optional<std::string> ParseStartValues(std::uint32_t ball, std::string_view text,
                                            TStartValues& values);

/// Reads the program's options from a parsed command line into `options`; returns what is
/// wrong with them, or nothing. A record's path is checked here: one that cannot be written
/// is wrong before any window opens.
std::optional<std::string> ReadProgramOptions(const TCommandLine& commandLine,
                                              TProgramOptions& options);

/// Puts the start values the options give into the window's spin edits.
void ApplyStartValues(TSimulationForm& form, const TProgramOptions& options);
