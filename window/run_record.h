#pragma once
// A run's record (--record FILE): one CSV file a run, a row a tick, each row made whole at its
// tick and handed to the record's writer, whose thread gives it to the system at once; so
// that however the program ends the file holds the rows up to the last tick and its last
// line is whole, and a reader that does not read never holds up a tick.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/record_row.h"
#include "window/record_writer.h"

class TBall;
class TSimulationForm;
class TTimer;

/// The name of the `number`th record of FILE: FILE itself for the first, then "-2", "-3",
/// ... before its extension: run.csv, run-2.csv, run-3.csv; "run" gives run-2.
std::string RecordPath(const std::string& path, std::uint32_t number);

/// The records of a program's runs: nothing until a path is set, then a new file at every
/// Start, never one that exists already.
class TRunRecord {
public:
    /// `bound`: the bytes of rows that may wait for a slow reader (TRecordWriter::kBound).
    explicit TRunRecord(std::size_t bound = TRecordWriter::kBound);
    ~TRunRecord();
    TRunRecord(const TRunRecord&) = delete;
    TRunRecord& operator=(const TRunRecord&) = delete;

    /// Whether records can be written as `path` asks: the first free name of its series can
    /// be made (and is removed again), or it is a pipe, the null device, a terminal or
    /// standard output, which is looked at and not opened. Returns what is wrong, in one
    /// line, or nothing.
    /// `option` names the option in the message (a picture's series is checked alike).
    static std::optional<std::string> Check(const std::string& path,
                                            std::string_view option = "--record");

    /// Records every run from the next Start on, to the series of `path`.
    void SetPath(const std::string& path);
    /// Writes the records from the next Start on in `form` (the international one until set).
    void SetForm(TRecordForm form) { form_ = form; }
    /// Whether runs are recorded.
    bool Enabled() const { return !path_.empty(); }
    /// For a run with no window and no message loop: no timer asks the writer for failures
    /// (Tick and Drain do), and a tick that would outrun the writer waits for it, at most
    /// TRecordWriter::kExitWait, instead of stopping the record.
    void SetWithoutWindow() { withoutWindow_ = true; }

    /// Ends the record before, if any, and begins the record of the run that Start just
    /// set: a new file, its header and the row of tick 0.
    void Begin(const TBall& ball1, const TBall& ball2);
    /// The row of the tick just finished, with what happened in it.
    void Tick(const TBall& ball1, const TBall& ball2, TTickEvents events);
    /// Closes the current record once its rows are out; the file keeps what it holds.
    void End();
    /// Ends the record and waits for its rows to go out, at most TRecordWriter::kExitWait:
    /// at the program's end, while the message loop's objects still exist.
    void Finish();
    /// Waits until the rows handed over are out, at most `limit`. Returns whether they are.
    bool WaitWritten(std::chrono::milliseconds limit);
    /// Ends the record, waits for its rows to go out, at most TRecordWriter::kExitWait, and
    /// says every failure found (OnFailure): the end of a run with no window.
    void Drain();

    /// The file being written, empty when there is none.
    const std::string& CurrentPath() const { return current_; }
    /// The ticks recorded in the current record after its tick 0.
    std::uint64_t CurrentTick() const { return tick_; }

    /// Called when a Start has begun a record in a new file of the series, with its name (not
    /// for a device or a pipe, which takes every record under the one name given).
    std::function<void(const std::string& path)> OnBegun;

    /// Called once for each record that stops because it cannot be written, with the
    /// message for the user (in the program's language). The run goes on.
    std::function<void(const std::string& message)> OnFailure;

private:
    void Write();
    void Fail(const std::string& message);
    // Says the failures the writer found since it was last asked.
    void Collect();
    void Watch();

    std::size_t bound_;
    std::string path_;        // FILE as the system reads it
    std::uint32_t next_ = 1;  // the number of the next name of the series to try
    bool stream_ = false;     // FILE is a stream: every record goes there
    std::string current_;
    std::uint64_t record_ = 0;  // the writer's number of the current record, 0 when none
    std::uint64_t said_ = 0;    // the last record whose failure has been said
    std::uint64_t tick_ = 0;
    std::string row_;  // the text of the rows not yet handed over
    TRecordRowWriter rows_;
    std::unique_ptr<TRecordWriter> writer_;
    std::unique_ptr<TTimer> watch_;  // asks the writer for failures while it has work
    TRecordForm form_ = TRecordForm::International;
    bool withoutWindow_ = false;
};

/// Records the form's runs in `record`, which must outlive the form's runs: a new record at
/// each Start, a row at each tick. The file a Start begins is said on the standard output
/// when that is a terminal, and to a screen reader; a record that stops is said in the error
/// box. Both from the message loop.
void RecordRuns(TSimulationForm& form, TRunRecord& record);
