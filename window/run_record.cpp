#include "window/run_record.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ball.h"
#include "platform/application.h"
#include "platform/desktop/console.h"
#include "platform/echo_text.h"
#include "platform/timer.h"
#include "platform/translation.h"
#include "window/record_target.h"
#include "window/simulation_form.h"

std::string RecordPath(const std::string& path, std::uint32_t number) {
    if (number <= 1) {
        return path;
    }
    // The extension is that of the last part of the path; a name's leading dot starts none.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) {
        dot = path.size();
    }
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// The same words for a system's error numbers on every system the record is written on, and
// for the record's own reasons.
std::string RecordErrorReason(int error) {
    switch (error) {
        case ENOSPC:
            return Translate("Record", "the disk is full");
#ifdef EDQUOT  // not on Windows
        case EDQUOT:
            return Translate("Record", "the disk quota is used up");
#endif
        case EFBIG:
            return Translate("Record", "the file is too large");
        case EACCES:
        case EPERM:
            return Translate("Record", "permission denied");
        case EROFS:
            return Translate("Record", "the file system is read-only");
        case ENOENT:
            return Translate("Record", "the folder does not exist");
        case ENOTDIR:
            return Translate("Record", "a part of the path is not a folder");
        case EISDIR:
            return Translate("Record", "it is a folder");
        case EIO:
            return Translate("Record", "the device reported an error");
        case ENAMETOOLONG:
            return Translate("Record", "the name is too long");
#ifdef ELOOP
        case ELOOP:
            return Translate("Record", "the path has too many symbolic links, or a loop of them");
#endif
        case ENXIO:
        case ENODEV:
            return Translate("Record", "the device is not there");
        case EMFILE:
        case ENFILE:
            return Translate("Record", "too many files are open");
        case EBUSY:
            return Translate("Record", "it is in use");
#ifdef ETXTBSY
        case ETXTBSY:
            return Translate("Record", "it is a program that is running");
#endif
        case EINVAL:
            return Translate("Record", "the name is not allowed there");
        case EPIPE:
            return Translate("Record", "its reader has gone");
        case EBADF:
            return Translate("Record", "that descriptor is not open");
        case ENOMEM:
            return Translate("Record", "there is too little memory");
        case kRecordBrokenLink:
            return Translate("Record", "it is a symbolic link to nothing");
        case kRecordBlockDevice:
            return Translate("Record", "it is a disk (a block device)");
        case kRecordDevice:
            return Translate("Record", "it is a device");
        case kRecordSocket:
            return Translate("Record", "it is a socket");
        case kRecordSystemFile:
            return Translate("Record",
                             "it is one of the system's own files (/proc, /sys), "
                             "which hold no data");
        case kRecordNotRead:
            return Translate("Record", "it is not read as fast as the rows come");
        case kRecordNoFile:
            return Translate("Record", "it is neither a file nor a stream");
        default:
            return Substitute(Translate("Record", "the system's error %1"),
                              {std::to_string(error)});
    }
}

namespace {

// Opens the first free name of the series from `number` on; `number` is left at the one
// opened. A stream takes every record.
TRecordOpen OpenNext(const std::string& path, std::uint32_t& number, TRecordFile& file,
                     std::string& opened, int& error) {
    for (;; ++number) {
        opened = RecordPath(path, number);
        const TRecordOpen result = OpenRecordFile(opened, file, error);
        if (result != TRecordOpen::Exists) {
            return result;
        }
    }
}

std::string NotRecorded(const std::string& path, int error) {
    return Substitute(Translate("Record", "The run is not recorded: %1 cannot be written (%2)."),
                      {path, RecordErrorReason(error)});
}

// The message of a record that stopped with `chunks` whole, the first the header and tick 0.
std::string Stopped(const std::string& path, std::uint64_t chunks, int error) {
    if (chunks == 0) {
        return NotRecorded(path, error);
    }
    return Substitute(
        Translate("Record",
                  "The record %1 stopped after tick %2 (%3): it holds the rows "
                  "up to that tick, and no more. The run goes on."),
        {path, LocaleInteger(static_cast<long long>(chunks - 1)), RecordErrorReason(error)});
}

}  // namespace

std::optional<std::string> TRunRecord::Check(const std::string& given, std::string_view option) {
    const std::string prefix = std::string(option) + ": ";
    if (given.empty()) {
        return prefix + Translate("Record", "the file name is empty");
    }
    const std::string path = RecordNameAsRead(given);
    std::uint32_t number = 1;
    TRecordFile file;
    std::string opened;
    int error = 0;
    const TRecordOpen result = OpenNext(path, number, file, opened, error);
    if (result == TRecordOpen::Failed) {
        return prefix + Substitute(Translate("Record", "cannot write %1: %2"),
                                   {EchoText(opened), RecordErrorReason(error)});
    }
    if (result == TRecordOpen::Created) {
        RemoveRecordFile(file);
    } else {
        CloseRecordFile(file);
    }
    return std::nullopt;
}

TRunRecord::TRunRecord(std::size_t bound) : bound_(bound) {}

TRunRecord::~TRunRecord() {
    Finish();
}

void TRunRecord::SetPath(const std::string& path) {
    path_ = path.empty() ? path : RecordNameAsRead(path);
}

void TRunRecord::Begin(const TBall& ball1, const TBall& ball2) {
    if (!Enabled()) {
        return;
    }
    End();
    Collect();  // the record before's failure is said before this one begins
    int error = 0;
    std::uint32_t number = stream_ ? 1 : next_;
    TRecordFile file;
    const TRecordOpen result = OpenNext(path_, number, file, current_, error);
    if (result == TRecordOpen::Failed) {
        const std::string name = current_;
        current_.clear();
        Fail(NotRecorded(name, error));
        return;
    }
    stream_ = result == TRecordOpen::Stream;
    next_ = number + 1;
    if (!writer_) {
        writer_ = std::make_unique<TRecordWriter>(bound_);
    }
    record_ = writer_->Begin(std::move(file), result == TRecordOpen::Created);
    if (record_ == 0) {
        const std::string name = current_;
        current_.clear();
        Fail(NotRecorded(name, ENOMEM));
        return;
    }
    tick_ = 0;
    row_.assign(RecordHeader(form_));
    rows_ = TRecordRowWriter(form_);
    rows_.Append(row_, 0, ball1, ball2, {});
    Write();
    if (!current_.empty() && !stream_ && OnBegun) {
        OnBegun(current_);
    }
}

void TRunRecord::Tick(const TBall& ball1, const TBall& ball2, TTickEvents events) {
    Collect();
    if (record_ == 0) {
        return;
    }
    ++tick_;
    row_.clear();
    rows_.Append(row_, tick_, ball1, ball2, events);
    Write();
}

void TRunRecord::Write() {
    Watch();
    if (writer_->Write(row_)) {
        return;
    }
    // With no window to keep going, the run waits for the writer, and stops the record only
    // when the reader takes nothing for as long as the program's end would wait.
    if (withoutWindow_ && writer_->Flush(TRecordWriter::kExitWait) && writer_->Write(row_)) {
        return;
    }
    // The reader is that far behind: what waits is written still, and no more is taken.
    said_ = record_;
    const std::string path = current_;
    Fail(tick_ == 0 ? NotRecorded(path, kRecordNotRead) : Stopped(path, tick_, kRecordNotRead));
}

void TRunRecord::Collect() {
    if (!writer_) {
        return;
    }
    for (const TRecordFailure& failure : writer_->TakeFailures()) {
        if (failure.record <= said_) {
            continue;  // said already: one message a record
        }
        said_ = failure.record;
        const std::string message = Stopped(failure.path, failure.chunks, failure.error);
        if (failure.record == record_) {
            End();
        }
        if (OnFailure) {
            OnFailure(message);
        }
    }
}

void TRunRecord::Watch() {
    if (withoutWindow_) {
        return;  // no message loop runs a timer: Tick and Drain collect
    }
    if (!watch_) {
        watch_ = std::make_unique<TTimer>(nullptr);
        watch_->SetInterval(50);
        watch_->OnTimer = [this] {
            // Idle first: a failure is reported before its job is done, so none comes later.
            const bool idle = writer_ == nullptr || writer_->Idle();
            Collect();
            if (idle && watch_) {
                watch_->SetEnabled(false);
            }
        };
    }
    watch_->SetEnabled(true);
}

void TRunRecord::Fail(const std::string& message) {
    End();
    if (OnFailure) {
        OnFailure(message);
    }
}

void TRunRecord::End() {
    if (writer_ && record_ != 0) {
        writer_->End();
        Watch();  // what is left may fail still
    }
    record_ = 0;
    current_.clear();
}

bool TRunRecord::WaitWritten(std::chrono::milliseconds limit) {
    return !writer_ || writer_->Flush(limit);
}

void TRunRecord::Drain() {
    End();
    if (writer_) {
        writer_->Flush(TRecordWriter::kExitWait);
    }
    Collect();
}

void TRunRecord::Finish() {
    End();
    watch_.reset();
    writer_.reset();  // waits at most its exit wait
    said_ = 0;        // a later writer counts its records from 1 again
}

void RecordRuns(TSimulationForm& form, TRunRecord& record) {
    form.OnRunStarted = [&record] { record.Begin(Balls[1], Balls[2]); };
    record.OnBegun = [&form](const std::string& path) {
        const std::string message =
            Substitute(Translate("Record", "This run is recorded in %1."), {EscapeControls(path)});
        // Said after the run's own announcement, which the Start that called this makes.
        Application.Post([&form, message] {
            ConnectConsole();
            if (StandardOutputIsTerminal()) {
                std::printf("%s\n", message.c_str());
                std::fflush(stdout);
            }
            form.RunAnnouncement.Announce(message);
        });
    };
    form.OnTicked = [&record](const TTickEvents& events) {
        record.Tick(Balls[1], Balls[2], events);
    };
    // The error box opens from the message loop, after the tick that found the failure, not
    // inside it.
    record.OnFailure = [](const std::string& message) {
        Application.Post([message] { throw std::runtime_error(message); });
    };
}
