#pragma once
// The system's side of a run's record: one file, opened without ever replacing one, written
// with one system call a row, and cut back to its last whole row when a write fails. Each
// target has its own file beside this header (record_file_posix.cpp, record_file_windows.cpp).

#include <cstdint>
#include <string>
#include <string_view>

/// What opening a record's file found.
enum class TRecordOpen {
    Created,  ///< a new file was made; nothing was there before
    Stream,   ///< an existing device or pipe was opened for writing (it holds no file to keep)
    Exists,   ///< a file is there already: it is left alone
    Failed,   ///< neither: the error says why
};

/// An open record file: the system's handle and what it is.
struct TRecordFile {
    int handle = -1;  ///< the file descriptor, -1 when closed
};

/// Opens `path` for a new record: creates it when nothing is there, opens it when it is a
/// device or a pipe, and leaves an existing file alone. `error` gets the system's error
/// number when it fails.
TRecordOpen OpenRecordFile(const std::string& path, TRecordFile& file, int& error);

/// Writes all of `data` to the end of the file. Returns 0, or the system's error number once
/// a write fails; `written` then says how much went out.
int WriteRecordFile(TRecordFile& file, std::string_view data, std::uint64_t& written);

/// Cuts a regular file back to its first `size` bytes; a device or a pipe is left as it is.
void TruncateRecordFile(TRecordFile& file, std::uint64_t size);

/// Closes the file, if it is open.
void CloseRecordFile(TRecordFile& file);

/// Removes a file that OpenRecordFile created (the check at start-up).
void RemoveRecordFile(const std::string& path);

/// Why a record file could not be opened or written, in the program's language.
std::string RecordErrorReason(int error);
