#include "window/run_record.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ball.h"
#include "platform/application.h"
#include "platform/console.h"
#include "platform/echo_text.h"
#include "platform/translation.h"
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

// The same words for a system's error numbers on every system the record is written on.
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
        default:
            return std::strerror(error);
    }
}

namespace {

// Opens the first free name of the series from `number` on; `number` is left at the one
// opened. A device or a pipe takes every record.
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

}  // namespace

std::optional<std::string> TRunRecord::Check(const std::string& path) {
    if (path.empty()) {
        return "--record: " + Translate("Record", "the file name is empty");
    }
    std::uint32_t number = 1;
    TRecordFile file;
    std::string opened;
    int error = 0;
    const TRecordOpen result = OpenNext(path, number, file, opened, error);
    if (result == TRecordOpen::Failed) {
        return "--record: " + Substitute(Translate("Record", "cannot write %1: %2"),
                                         {EchoText(opened), RecordErrorReason(error)});
    }
    CloseRecordFile(file);
    if (result == TRecordOpen::Created) {
        RemoveRecordFile(opened);
    }
    return std::nullopt;
}

TRunRecord::~TRunRecord() {
    End();
}

void TRunRecord::Begin(const TBall& ball1, const TBall& ball2) {
    if (!Enabled()) {
        return;
    }
    End();
    int error = 0;
    std::uint32_t number = stream_ ? 1 : next_;
    const TRecordOpen result = OpenNext(path_, number, file_, current_, error);
    if (result == TRecordOpen::Failed) {
        const std::string name = current_;
        current_.clear();
        Fail(Substitute(Translate("Record", "The run is not recorded: %1 cannot be written (%2)."),
                        {name, RecordErrorReason(error)}));
        return;
    }
    stream_ = result == TRecordOpen::Stream;
    next_ = number + 1;
    tick_ = 0;
    size_ = 0;
    row_.assign(RecordHeader(form_));
    rows_ = TRecordRowWriter(form_);
    rows_.Append(row_, 0, ball1, ball2, {});
    Write();
    if (!current_.empty() && !stream_ && OnBegun) {
        OnBegun(current_);
    }
}

void TRunRecord::Tick(const TBall& ball1, const TBall& ball2, TTickEvents events) {
    if (file_.handle < 0) {
        return;
    }
    ++tick_;
    row_.clear();
    rows_.Append(row_, tick_, ball1, ball2, events);
    Write();
}

void TRunRecord::Write() {
    std::uint64_t written = 0;
    const int error = WriteRecordFile(file_, row_, written);
    if (error == 0) {
        size_ += written;
        return;
    }
    // A part of a row would be a line that is not whole: cut it off again. A file of ours
    // that holds no row is not kept.
    TruncateRecordFile(file_, size_);
    if (size_ == 0 && !stream_) {
        CloseRecordFile(file_);
        RemoveRecordFile(current_);
    }
    const std::string reason = RecordErrorReason(error);
    if (size_ == 0 || tick_ == 0) {
        Fail(Substitute(Translate("Record", "The run is not recorded: %1 cannot be written (%2)."),
                        {current_, reason}));
    } else {
        Fail(Substitute(Translate("Record",
                                  "The record %1 stopped after tick %2 (%3): it holds the rows "
                                  "up to that tick, and no more. The run goes on."),
                        {current_, LocaleInteger(static_cast<long long>(tick_ - 1)), reason}));
    }
}

void TRunRecord::Fail(const std::string& message) {
    End();
    if (OnFailure) {
        OnFailure(message);
    }
}

void TRunRecord::End() {
    CloseRecordFile(file_);
    current_.clear();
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
