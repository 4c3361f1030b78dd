#pragma once
// The system's side of a run's record: one file, opened without ever replacing one, written
// with one system call a row, and cut back to its last whole row when a write fails. Each
// target has its own file beside this header (record_file_posix.cpp, record_file_windows.cpp);
// what a name stands for is decided in record_target.h.

#include <cstdint>
#include <string>
#include <string_view>

/// What opening a record's file found.
enum class TRecordOpen {
    Created,  ///< a new file was made; nothing was there before
    Stream,   ///< a pipe, the null device, a terminal or a descriptor of the program's own
    Exists,   ///< a file is there already: it is left alone
    Failed,   ///< neither: the error says why
};

/// An open record file: the system's handle and what it is.
struct TRecordFile {
    int handle = -1;   ///< the file descriptor written to, -1 when closed or not open yet
    int found = -1;    ///< a stream found but not open for writing yet (on Linux an O_PATH
                       ///< descriptor of it), -1 when none: OpenRecordStream opens it
    std::string path;  ///< the name it was found by
};

/// The name as the system reads it: on Windows without the trailing dots and spaces of its
/// parts, elsewhere as given.
std::string RecordNameAsRead(const std::string& path);

/// Opens `path` for a new record: creates it when nothing is there and leaves an existing
/// file alone. A stream is only found (`found`), or taken at once (`handle`, a descriptor
/// of the program's own); nothing is written and nothing but a new file is opened for
/// writing. `error` gets the system's error number, or a TRecordRefusal, when it fails.
TRecordOpen OpenRecordFile(const std::string& path, TRecordFile& file, int& error);

/// Opens the stream that OpenRecordFile found, for writing, through the very node it found.
/// A FIFO waits here until a reader comes. Returns 0, or the error number.
int OpenRecordStream(TRecordFile& file);

/// Keeps the signals of a full file (SIGXFSZ) and of a reader gone (SIGPIPE) from ending the
/// program when the calling thread writes: its write fails with EFBIG or EPIPE instead.
void KeepWriteSignalsAway();

/// Writes all of `data` to the end of the file. Returns 0, or the system's error number once
/// a write fails; `written` then says how much went out.
int WriteRecordFile(TRecordFile& file, std::string_view data, std::uint64_t& written);

/// Cuts the last `partial` bytes, a row that did not go out whole, off a regular file; a
/// device or a pipe is left as it is.
void CutRecordFile(TRecordFile& file, std::uint64_t partial);

/// Closes the file, if it is open.
void CloseRecordFile(TRecordFile& file);

/// Closes and removes a file that OpenRecordFile created, if its name still leads to it.
void RemoveRecordFile(TRecordFile& file);

/// Why a record file could not be opened or written, in the program's language: for the
/// system's error numbers and for the record's own (TRecordRefusal).
std::string RecordErrorReason(int error);
