/*
 * Opens, writes, cuts back and closes a record through POSIX descriptors. Opening first tries to
 * create the name exclusively, and looks at what is there only when that fails with EEXIST. Errors
 * leave as errno values, which RecordErrorReason puts into words.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "window/record_file.h"

TRecordOpen OpenRecordFile(const std::string& path, TRecordFile& file, int& error) {
    // O_EXCL: a file made by another program between two looks is never taken over.
    int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0) {
        file.handle = handle;
        return TRecordOpen::Created;
    }
    if (errno != EEXIST) {
        error = errno;
        return TRecordOpen::Failed;
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return TRecordOpen::Exists;
    }
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        // Set by hand, because the stat before it succeeded and left no error to pass on.
        error = EISDIR;
        return TRecordOpen::Failed;
    }
    // Without O_CREAT, a name that has vanished since the first open is an error, not a new file.
    handle = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (handle < 0) {
        error = errno;
        return TRecordOpen::Failed;
    }
    file.handle = handle;
    return TRecordOpen::Stream;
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

void TruncateRecordFile(TRecordFile& file, std::uint64_t size) {
    struct stat status {};
    if (fstat(file.handle, &status) == 0 && S_ISREG(status.st_mode)) {
        // Shrinking needs no space: it works on a full disk.
        (void)!ftruncate(file.handle, static_cast<off_t>(size));
    }
}

// Resetting the handle makes a second call harmless: TRunRecord::Write may close the file before
// Fail closes it through End.
void CloseRecordFile(TRecordFile& file) {
    if (file.handle >= 0) {
        close(file.handle);
        file.handle = -1;
    }
}

void RemoveRecordFile(const std::string& path) {
    unlink(path.c_str());
}
