#pragma once
// A run with no window (--ticks N): the ticks of a Start, one after another as fast as the
// core goes, with what the command line asks written as the window would write it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/record_row.h"

class TCanvas;
class TCommandLine;
class TRunRecord;
struct TProgramOptions;

/// Runs `ticks` ticks of the program's balls from where they are, on a field of the window's
/// size, each recorded in `record`, and drawn on `field` as the window draws them when one is
/// given. Returns the message of the floating-point error that stopped the run, in the words
/// of the window's error box, or nothing when all ticks ran.
std::optional<std::string> RunTicks(std::uint32_t ticks, TRunRecord& record, TCanvas* field);

/// Runs `*options.ticks` ticks from the options' start values, with no application object
/// and no display, recording in `form` when --record asks. Returns the status to exit with:
/// 0, or 1 after saying on standard error (through `commandLine`) what stopped it: a
/// floating-point error, or a record that could not be written.
int RunWithoutWindow(const TProgramOptions& options, TRecordForm form,
                     const TCommandLine& commandLine);
