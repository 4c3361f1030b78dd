/*
 * Judges where a record may go from a name, a node's kind and numbers, or a file system's type,
 * without any system call and without shared state. The POSIX side asks NamedDescriptor before it
 * tries to create a file, then IsSystemFileSystem and StreamRefusal about a node that is already
 * there, and StreamRefusal once more after opening it. The Windows side asks WindowsDeviceName
 * before it opens anything, because a device name is reserved in whatever folder it is written.
 */
#include "window/record_target.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>

// Returns 0 for a stream that may be written, else the error number to report. The device numbers
// count for CharDevice alone.
int StreamRefusal(TNodeKind kind, unsigned major, unsigned minor) {
    switch (kind) {
        case TNodeKind::Fifo:
            return 0;
        case TNodeKind::CharDevice:
            // Linux's numbers (Documentation/admin-guide/devices.txt): 1:3 the null device;
            // 4 the consoles and serial lines, 5:0 /dev/tty, 5:1 the console, 136-143 the
            // pseudo-terminals. Anything else, /dev/zero and /dev/full among them, may do
            // something when written (a watchdog, a printer, memory): not taken.
            if ((major == 1 && minor == 3) || major == 4 || (major == 5 && minor <= 1) ||
                (major >= 136 && major <= 143)) {
                return 0;
            }
            return kRecordDevice;
        case TNodeKind::BlockDevice:
            return kRecordBlockDevice;
        case TNodeKind::Directory:
            return EISDIR;
        case TNodeKind::Socket:
            return kRecordSocket;
        // OpenRecordFile sorts out regular files before it asks, so this answer matters when
        // OpenRecordStream checks what it really opened.
        case TNodeKind::Regular:
        case TNodeKind::Other:
            break;
    }
    return kRecordNoFile;
}

std::optional<int> NamedDescriptor(std::string_view path) {
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (path.starts_with(folder) && path.size() > folder.size()) {
            const std::string_view number = path.substr(folder.size());
            int descriptor = -1;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), descriptor);
            // The whole rest must be the number in its plain spelling: "/dev/fd/3" gives 3, while
            // "/dev/fd/3x" and "/dev/fd/03" stay ordinary paths.
            if (error == std::errc() && end == number.data() + number.size() && number[0] != '+' &&
                (number.size() == 1 || number[0] != '0')) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// Takes 32 bits because statfs's own field may be signed and wider; the callers cast, so that a
// value such as 0xcafe4a11 still compares equal.
bool IsSystemFileSystem(std::uint32_t type) {
    // From linux/magic.h: proc, sysfs, debugfs, securityfs, tracefs, cgroup, cgroup2,
    // configfs, bpf, efivarfs, pstore, selinuxfs.
    constexpr std::uint32_t kTypes[] = {0x9fa0,     0x62656572, 0x64626720, 0x73636673,
                                        0x74726163, 0x27e0eb,   0x63677270, 0x62656570,
                                        0xcafe4a11, 0xde5e81e4, 0x6165676C, 0xf97cff8c};
    for (const std::uint32_t known : kTypes) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

namespace {

// ASCII letters only, whatever the locale; other bytes, UTF-8 included, pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

TWindowsName WindowsDeviceName(std::string_view path) {
    // The colon ends a drive, so "C:con" is looked up as "con". "logs\Nul .txt" becomes "Nul
    // .txt", then "Nul " and "Nul": the null device.
    const std::size_t slash = path.find_last_of("/\\:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Windows reads the device's name up to the first dot, without trailing spaces.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    if (SameLetters(name, "nul")) {
        return TWindowsName::Null;
    }
    for (const char* device : {"con", "prn", "aux"}) {
        if (SameLetters(name, device)) {
            return TWindowsName::Device;
        }
    }
    // One digit from 1 to 9 must follow: "com1" is a device, "com0" and "com10" are files.
    if (name.size() == 4 &&
        (SameLetters(name.substr(0, 3), "com") || SameLetters(name.substr(0, 3), "lpt"))) {
        if (name[3] >= '1' && name[3] <= '9') {
            return TWindowsName::Device;
        }
    }
    return TWindowsName::File;
}

// Example: "logs. /run.csv.. " is read as "logs/run.csv".
std::string WindowsPathAsRead(std::string_view path) {
    // Windows takes a path with this prefix literally, trailing dots and spaces included.
    if (path.starts_with("\\\\?\\")) {
        return std::string(path);
    }
    std::string read;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // With no separator left, npos becomes the path's size, which marks the last part and ends
        // the loop; an empty path or a trailing separator gives one empty part.
        const std::size_t end = std::min(path.find_first_of("/\\", begin), path.size());
        std::string_view part = path.substr(begin, end - begin);
        // "." and ".." are the folder and its parent, not names with trailing dots.
        if (part != "." && part != "..") {
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) {
                part.remove_suffix(1);
            }
        }
        read.append(part);
        if (end == path.size()) {
            break;
        }
        read.push_back(path[end]);
        begin = end + 1;
    }
    return read;
}
