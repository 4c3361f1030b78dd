#pragma once
// What a record's name stands for, decided from what the system says of it: pure functions,
// shared by the targets' own record files (record_file_posix.cpp, record_file_windows.cpp)
// and tested on every target.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Reasons of the record's own for a name it does not write, beside the system's error
/// numbers (which are positive); RecordErrorReason words both.
enum TRecordRefusal : int {
    kRecordBrokenLink = -1,   ///< a symbolic link to nothing
    kRecordBlockDevice = -2,  ///< a disk or a part of one
    kRecordDevice = -3,       ///< a device other than the null device or a terminal
    kRecordSocket = -4,       ///< a socket, which a file's name cannot open
    kRecordSystemFile = -5,   ///< a file of the system's own (/proc, /sys), which holds no data
    kRecordNotRead = -6,      ///< a stream that nobody reads, or not as fast as the rows come
    kRecordNoFile = -7,       ///< neither a file, nor a folder, nor a stream
};

/// The kind of an existing name, as the system's status of it says.
enum class TNodeKind { Regular, Directory, Fifo, Socket, CharDevice, BlockDevice, Other };

/// Whether a node that is not a regular file takes records as a stream: 0 for a FIFO, the
/// null device and a terminal (Linux's device numbers `major`, `minor`), else why not (a
/// TRecordRefusal or EISDIR).
int StreamRefusal(TNodeKind kind, unsigned major, unsigned minor);

/// The descriptor a name stands for when it names one of the program's own (/dev/stdout,
/// /dev/stderr, /dev/fd/N, /proc/self/fd/N): the user means that descriptor, whatever it
/// leads to.
std::optional<int> NamedDescriptor(std::string_view path);

/// Whether a file system type (statfs's f_type, as 32 bits) is one of the system's own, whose files
/// are the kernel's state and hold no data (proc, sysfs, debugfs, ...).
bool IsSystemFileSystem(std::uint32_t type);

/// What a Windows path's last part is as a device name: CON, PRN, AUX, COM1-9 and LPT1-9 in
/// any case, with or without an extension and trailing spaces, are devices; NUL likewise is
/// the null stream.
enum class TWindowsName { File, Null, Device };
TWindowsName WindowsDeviceName(std::string_view path);

/// A Windows path as Windows itself reads it: the trailing dots and spaces of each part are
/// dropped ("run.csv." is run.csv). A path in "\\?\" form is taken as it is.
std::string WindowsPathAsRead(std::string_view path);
