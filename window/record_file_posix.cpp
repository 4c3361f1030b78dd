#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "window/record_file.h"
#include "window/record_target.h"

namespace {

TNodeKind KindOf(mode_t mode) {
    return S_ISREG(mode)    ? TNodeKind::Regular
           : S_ISDIR(mode)  ? TNodeKind::Directory
           : S_ISFIFO(mode) ? TNodeKind::Fifo
           : S_ISSOCK(mode) ? TNodeKind::Socket
           : S_ISCHR(mode)  ? TNodeKind::CharDevice
           : S_ISBLK(mode)  ? TNodeKind::BlockDevice
                            : TNodeKind::Other;
}

int Refusal(const struct stat& status) {
    return StreamRefusal(KindOf(status.st_mode), major(status.st_rdev), minor(status.st_rdev));
}

// A descriptor of the program's own (standard output): taken as it is, a regular file or a
// socket included, since the user means that output and not a name.
TRecordOpen TakeDescriptor(int descriptor, TRecordFile& file, int& error) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        error = errno;
        return TRecordOpen::Failed;
    }
    if (!S_ISREG(status.st_mode) && !S_ISSOCK(status.st_mode)) {
        if (const int refusal = Refusal(status); refusal != 0) {
            error = refusal;
            return TRecordOpen::Failed;
        }
    }
    const int handle = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    if (handle < 0) {
        error = errno;
        return TRecordOpen::Failed;
    }
    file.handle = handle;
    return TRecordOpen::Stream;
}

// Why a name that exists cannot be followed: a link to nothing, or the system's reason.
int UnfollowedReason(const std::string& path, int error) {
    if (error == ENOENT) {
        const int link = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link >= 0) {
            struct stat status {};
            const bool isLink = fstat(link, &status) == 0 && S_ISLNK(status.st_mode);
            close(link);
            if (isLink) {
                return kRecordBrokenLink;
            }
        }
    }
    return error;
}

// Why no file can be made where the folder is there: a file system of the system's own.
int CreateReason(const std::string& path, int error) {
    if (error != ENOENT && error != EACCES && error != EPERM) {
        return error;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int handle = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return error;
    }
    struct statfs system {};
    const bool own = fstatfs(handle, &system) == 0 &&
                     IsSystemFileSystem(static_cast<std::uint32_t>(system.f_type));
    close(handle);
    return own ? kRecordSystemFile : error;
}

}  // namespace

TRecordOpen OpenRecordFile(const std::string& path, TRecordFile& file, int& error) {
    file.path = path;
    if (const std::optional<int> descriptor = NamedDescriptor(path)) {
        return TakeDescriptor(*descriptor, file, error);
    }
    // O_EXCL with O_NOFOLLOW: a new file of our own or nothing; a file or a link made by
    // another program between two looks is never taken over.
    int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle >= 0) {
        struct stat status {};
        if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
            error = fstat(handle, &status) != 0 ? errno : kRecordNoFile;
            close(handle);
            return TRecordOpen::Failed;
        }
        file.handle = handle;
        return TRecordOpen::Created;
    }
    if (errno != EEXIST) {
        error = CreateReason(path, errno);
        return TRecordOpen::Failed;
    }
    // Something is there. Looked at without opening it for reading or writing: a FIFO is
    // not opened (its reader would see the end of it), a device is not woken.
    const int found = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0) {
        error = UnfollowedReason(path, errno);
        return TRecordOpen::Failed;
    }
    struct stat status {};
    if (fstat(found, &status) != 0) {
        error = errno;
        close(found);
        return TRecordOpen::Failed;
    }
    struct statfs system {};
    if (fstatfs(found, &system) == 0 &&
        IsSystemFileSystem(static_cast<std::uint32_t>(system.f_type))) {
        close(found);
        error = kRecordSystemFile;
        return TRecordOpen::Failed;
    }
    if (S_ISREG(status.st_mode)) {
        close(found);
        return TRecordOpen::Exists;
    }
    if (const int refusal = Refusal(status); refusal != 0) {
        close(found);
        error = refusal;
        return TRecordOpen::Failed;
    }
    file.found = found;
    return TRecordOpen::Stream;
}

int OpenRecordStream(TRecordFile& file) {
    if (file.handle >= 0 || file.found < 0) {
        return 0;
    }
    struct stat before {};
    if (fstat(file.found, &before) != 0) {
        return errno;
    }
    // Through the node that was found, not its name: a link swapped since leads nowhere
    // else. A FIFO waits for its reader; anything else opens at once (O_NONBLOCK: a serial
    // line does not wait for its carrier) and is written blocking.
    const bool fifo = S_ISFIFO(before.st_mode);
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK);
    const std::string node = "/proc/self/fd/" + std::to_string(file.found);
    int handle = open(node.c_str(), flags);
    if (handle < 0 && errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
        handle = open(file.path.c_str(), flags);  // no /proc: the name, checked below
    }
    if (handle < 0) {
        return errno;
    }
    struct stat after {};
    if (fstat(handle, &after) != 0 || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino || Refusal(after) != 0) {
        close(handle);
        return kRecordNoFile;
    }
    if (!fifo) {
        fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    }
    close(file.found);
    file.found = -1;
    file.handle = handle;
    return 0;
}

void KeepWriteSignalsAway() {
    // Blocked in this thread only, they stay pending and do nothing; the write fails.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGXFSZ);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int WriteRecordFile(TRecordFile& file, std::string_view data, std::uint64_t& written) {
    written = 0;
    // One write may take only part of the data: of 60 bytes, 40 may go first and the other 20 from
    // offset 40.
    while (written < data.size()) {
        const ssize_t count = write(file.handle, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return ENOSPC;
        }
        written += static_cast<std::uint64_t>(count);
    }
    return 0;
}

void CutRecordFile(TRecordFile& file, std::uint64_t partial) {
    struct stat status {};
    if (partial == 0 || fstat(file.handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    // Only where the part is the file's end: another writer's data after it stays.
    const off_t end = lseek(file.handle, 0, SEEK_CUR);
    if (end == status.st_size && end >= static_cast<off_t>(partial)) {
        // Shrinking needs no space: it works on a full disk.
        (void)!ftruncate(file.handle, end - static_cast<off_t>(partial));
    }
}

void CloseRecordFile(TRecordFile& file) {
    if (file.handle >= 0) {
        close(file.handle);
        file.handle = -1;
    }
    if (file.found >= 0) {
        close(file.found);
        file.found = -1;
    }
}

void RemoveRecordFile(TRecordFile& file) {
    struct stat opened {};
    struct stat named {};
    if (file.handle >= 0 && fstat(file.handle, &opened) == 0 &&
        lstat(file.path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
        unlink(file.path.c_str());
    }
    CloseRecordFile(file);
}

std::string RecordNameAsRead(const std::string& path) {
    return path;
}
