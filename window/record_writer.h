#pragma once
// The rows of a program's records on their way to the system: handed over at their tick and
// written by a thread of the writer's own, so that a reader that is slow, or never comes,
// never holds up a tick. What waits is bounded; past the bound a record takes no more.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "window/record_file.h"

/// A failed record, as the writer found it.
struct TRecordFailure {
    std::uint64_t record = 0;  ///< the record's number, counted from 1 by Begin
    std::string path;          ///< its file's name
    std::uint64_t chunks = 0;  ///< the chunks it holds whole: the first is the header and tick 0
    int error = 0;             ///< the system's error number, or a TRecordRefusal
};

/// Writes records one after another, each chunk with one system call, from a thread of its
/// own that starts with the first record.
class TRecordWriter {
public:
    /// What may wait for the system at most: 1 MiB, the rows of about 220 s of run.
    static constexpr std::size_t kBound = std::size_t{1} << 20;
    /// How long the end of the program waits for a record to go out (a reader that never
    /// reads holds it no longer).
    static constexpr std::chrono::milliseconds kExitWait{2000};

    explicit TRecordWriter(std::size_t bound = kBound);
    /// Ends the record, waits at most kExitWait for the rows to go out, then leaves the
    /// thread to the end of the process if it is still held up.
    ~TRecordWriter();
    TRecordWriter(const TRecordWriter&) = delete;
    TRecordWriter& operator=(const TRecordWriter&) = delete;

    /// Begins the next record in `file` (opened, or a stream found, which the thread opens);
    /// `created` says that the file is a new one of ours, removed again if it gets no row.
    /// Returns the record's number, or 0 when no thread can be made for it (the file is
    /// closed then).
    std::uint64_t Begin(TRecordFile file, bool created);
    /// Hands a chunk of whole rows to the current record. Returns false, taking nothing,
    /// when it would make more than the bound wait.
    bool Write(std::string chunk);
    /// Ends the current record: it is closed once what it was given is out.
    void End();

    /// Waits until everything handed over is out and closed, at most `limit`. Returns
    /// whether it is.
    bool Flush(std::chrono::milliseconds limit);
    /// Whether everything handed over is out.
    bool Idle() const;
    /// The records that failed since the last call, in order.
    std::vector<TRecordFailure> TakeFailures();

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the thread, which may outlive the writer
    std::uint64_t records_ = 0;
    bool open_ = false;  // a record has begun and not ended
};
