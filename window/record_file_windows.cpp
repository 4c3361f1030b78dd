#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "window/record_file.h"
#include "window/record_target.h"

// The C runtime's POSIX-like calls, in binary mode: a text-mode file would turn each row's
// CR LF into CR CR LF.

namespace {

// The path is UTF-8 (as the command line gives it): wide characters for the system.
std::wstring Wide(const std::string& path) {
    std::wstring wide;
    for (std::size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // The lead byte gives the sequence's length, and 0x7F >> length keeps its payload bits:
        // 0x1F for two bytes, 0x0F for three, 0x07 for four. So C3 A9 gives 3, then 3 << 6 | 0x29
        // = 0xE9.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        // The second condition keeps a sequence cut off at the end of the path from reading past
        // it; `i` then steps beyond the size and ends the outer loop.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < path.size(); ++k) {
            code = (code << 6) |
                   (static_cast<unsigned char>(path[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        // wchar_t has 16 bits here, so a code point above 0xFFFF becomes a surrogate pair: 0x1F600
        // less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(code));
        }
    }
    return wide;
}

}  // namespace

std::string RecordNameAsRead(const std::string& path) {
    return WindowsPathAsRead(path);
}

namespace {

bool StartsWithLetters(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(start[i])) {
            return false;
        }
    }
    return true;
}

// The device namespace (\\.\PhysicalDrive0, \\.\COM1): no files there but its pipes.
bool InDeviceNamespace(std::string_view path) {
    for (const std::string_view prefix : {std::string_view("\\\\.\\"), std::string_view("//./")}) {
        if (path.starts_with(prefix)) {
            const std::string_view rest = path.substr(prefix.size());
            return !StartsWithLetters(rest, "pipe\\") && !StartsWithLetters(rest, "pipe/");
        }
    }
    return false;
}

DWORD TypeOf(int handle) {
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(handle)));
}

}  // namespace

TRecordOpen OpenRecordFile(const std::string& path, TRecordFile& file, int& error) {
    file.path = path;
    const TWindowsName device = WindowsDeviceName(path);
    if (device == TWindowsName::Device || InDeviceNamespace(path)) {
        error = kRecordDevice;
        return TRecordOpen::Failed;
    }
    const std::wstring wide = Wide(path);
    if (device == TWindowsName::Null) {
        const int handle = _wopen(L"NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        if (handle < 0) {
            error = errno;
            return TRecordOpen::Failed;
        }
        file.handle = handle;
        return TRecordOpen::Stream;
    }
    int handle = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
    if (handle >= 0) {
        file.handle = handle;
        return TRecordOpen::Created;
    }
    if (errno != EEXIST) {
        error = errno;
        return TRecordOpen::Failed;
    }
    struct _stat64 status {};
    if (_wstat64(wide.c_str(), &status) == 0 && (status.st_mode & _S_IFREG) != 0) {
        return TRecordOpen::Exists;
    }
    if (_wstat64(wide.c_str(), &status) == 0 && (status.st_mode & _S_IFDIR) != 0) {
        error = EISDIR;
        return TRecordOpen::Failed;
    }
    handle = _wopen(wide.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT);
    if (handle < 0) {
        error = errno;
        return TRecordOpen::Failed;
    }
    // What was opened, from its handle: a file put there since the look above is left alone,
    // a device other than NUL is not written.
    const DWORD type = TypeOf(handle);
    if (type != FILE_TYPE_PIPE) {
        _close(handle);
        if (type == FILE_TYPE_DISK) {
            return TRecordOpen::Exists;
        }
        error = kRecordDevice;
        return TRecordOpen::Failed;
    }
    file.handle = handle;
    return TRecordOpen::Stream;
}

int OpenRecordStream(TRecordFile&) {
    return 0;  // opened when found: a pipe's client does not wait for its server
}

void KeepWriteSignalsAway() {}  // Windows has neither signal: the write fails

int WriteRecordFile(TRecordFile& file, std::string_view data, std::uint64_t& written) {
    written = 0;
    while (written < data.size()) {
        const std::uint64_t left = data.size() - written;
        // _write returns an int, so a call is held to 2^30 bytes, whose count still fits; the loop
        // sends the rest.
        const int count = _write(file.handle, data.data() + written,
                                 static_cast<unsigned>(left < (1U << 30) ? left : (1U << 30)));
        if (count < 0) {
            return errno;
        }
        // A write that takes nothing counts as a full disk; otherwise the loop would never end.
        if (count == 0) {
            return ENOSPC;
        }
        written += static_cast<std::uint64_t>(count);
    }
    return 0;
}

void CutRecordFile(TRecordFile& file, std::uint64_t partial) {
    if (partial == 0 || TypeOf(file.handle) != FILE_TYPE_DISK) {
        return;
    }
    const long long end = _lseeki64(file.handle, 0, SEEK_CUR);
    if (end >= 0 && end == _filelengthi64(file.handle) && end >= static_cast<long long>(partial)) {
        _chsize_s(file.handle, end - static_cast<long long>(partial));
    }
}

void CloseRecordFile(TRecordFile& file) {
    if (file.handle >= 0) {
        _close(file.handle);
        file.handle = -1;
    }
}

void RemoveRecordFile(TRecordFile& file) {
    // Windows removes no open file, and one of ours stays ours while it is open.
    CloseRecordFile(file);
    _wremove(Wide(file.path).c_str());
}
