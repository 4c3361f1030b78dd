#pragma once
// A run with no window (--ticks N): the ticks of a Start, one after another as fast as the
// core goes, with what the command line asks written as the window would write it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/record_row.h"
#include "window/field_picture.h"

class TCanvas;
class TCommandLine;
class TRunRecord;
struct TEventValues;
struct TProgramOptions;

/// Writes `event` as one line on standard output (--events), flushed at once for a reader that
/// follows it; a Windows program started from a console writes it there.
void WriteEventLine(const TEventValues& event, TRecordForm form);

/// How a run of ticks went.
struct TTicksRun {
    std::uint32_t ran = 0;             ///< the ticks that ran whole
    std::optional<std::string> error;  ///< the floating-point error that stopped it, if one did,
                                       ///< in the words of the window's error box
};

/// Runs `ticks` ticks of the program's balls from where they are, on a field of the window's
/// size, each recorded in `record`, drawn on `field` as the window draws them when one is
/// given, each tick's dots added to `trail` when one is given, and each tick with an event
/// handed to `onEvent` when it is set.
TTicksRun RunTicks(std::uint32_t ticks, TRunRecord& record, TCanvas* field, TTrail* trail = nullptr,
                   const std::function<void(const TEventValues&)>& onEvent = {});

/// Runs `*options.ticks` ticks from the options' start values, with no application object
/// and no display, recording in `form` when --record asks, and writing each event's line when
/// --events asks. Returns the status to exit with:
/// 0, or 1 after saying on standard error (through `commandLine`) what stopped it: a
/// floating-point error, or a record that could not be written.
int RunWithoutWindow(const TProgramOptions& options, TRecordForm form,
                     const TCommandLine& commandLine);
