#include "window/record_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct TRecordWriter::State {
    struct Job {
        enum Kind { Begin, Chunk, End } kind;
        TRecordFile file;  // Begin's
        bool created = false;
        std::string chunk;
    };

    std::size_t bound;
    std::mutex mutex;
    std::condition_variable wake;  // a job came, or the thread is to go
    std::condition_variable done;  // the thread has finished a job
    std::deque<Job> jobs;          // the job in work stays first until it is done
    std::size_t waiting = 0;       // the bytes of the chunks in jobs
    bool started = false;
    bool leave = false;
    std::vector<TRecordFailure> failures;

    explicit State(std::size_t limit) : bound(limit) {}

    void Run();
};

void TRecordWriter::State::Run() {
    KeepWriteSignalsAway();
    TRecordFile file;
    std::uint64_t record = 0;
    std::uint64_t chunks = 0;
    bool created = false;
    bool failed = false;
    const auto fail = [&](int error) {
        failed = true;
        const std::lock_guard lock(mutex);
        failures.push_back({record, file.path, chunks, error});
    };
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !jobs.empty() || leave; });
            if (jobs.empty()) {
                return;
            }
            job = &jobs.front();  // a deque's first element stays where it is while others come
        }
        switch (job->kind) {
            case Job::Begin:
                CloseRecordFile(file);
                file = std::move(job->file);
                created = job->created;
                ++record;
                chunks = 0;
                failed = false;
                if (const int error = OpenRecordStream(file); error != 0) {
                    fail(error);
                }
                break;
            case Job::Chunk:
                if (!failed) {
                    std::uint64_t written = 0;
                    if (const int error = WriteRecordFile(file, job->chunk, written); error != 0) {
                        // A part of a row would be a line that is not whole: cut off again.
                        CutRecordFile(file, written);
                        fail(error);
                    } else {
                        ++chunks;
                    }
                }
                break;
            case Job::End:
                // A file of ours that holds no row is not kept.
                if (failed && chunks == 0 && created) {
                    RemoveRecordFile(file);
                } else {
                    CloseRecordFile(file);
                }
                break;
        }
        {
            const std::lock_guard lock(mutex);
            waiting -= job->chunk.size();
            jobs.pop_front();
        }
        done.notify_all();
    }
}

TRecordWriter::TRecordWriter(std::size_t bound) : state_(std::make_shared<State>(bound)) {}

TRecordWriter::~TRecordWriter() {
    End();
    Flush(kExitWait);
    // The thread is told to go once its jobs are done; one still held up by a reader is
    // left to the process's end, with its own share of the state.
    {
        const std::lock_guard lock(state_->mutex);
        state_->leave = true;
    }
    state_->wake.notify_all();
}

std::uint64_t TRecordWriter::Begin(TRecordFile file, bool created) {
    End();
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->started) {
            try {
                std::thread([state = state_] { state->Run(); }).detach();
            } catch (const std::system_error&) {
                if (created) {
                    RemoveRecordFile(file);
                } else {
                    CloseRecordFile(file);
                }
                return 0;  // no thread can be made: too little memory, too many threads
            }
            state_->started = true;
        }
        state_->jobs.push_back({State::Job::Begin, std::move(file), created, {}});
        open_ = true;
    }
    state_->wake.notify_one();
    return ++records_;
}

bool TRecordWriter::Write(std::string chunk) {
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->waiting + chunk.size() > state_->bound) {
            return false;
        }
        state_->waiting += chunk.size();
        state_->jobs.push_back({State::Job::Chunk, {}, false, std::move(chunk)});
    }
    state_->wake.notify_one();
    return true;
}

void TRecordWriter::End() {
    {
        const std::lock_guard lock(state_->mutex);
        if (!open_) {
            return;
        }
        open_ = false;
        state_->jobs.push_back({State::Job::End, {}, false, {}});
    }
    state_->wake.notify_one();
}

bool TRecordWriter::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->done.wait_for(lock, limit, [this] { return state_->jobs.empty(); });
}

bool TRecordWriter::Idle() const {
    const std::lock_guard lock(state_->mutex);
    return state_->jobs.empty();
}

std::vector<TRecordFailure> TRecordWriter::TakeFailures() {
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->failures, {});
}
