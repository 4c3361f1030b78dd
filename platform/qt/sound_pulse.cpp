// The desktop sound server, through the PulseAudio client API (PulseAudio and PipeWire
// both serve it). The client library is loaded with dlopen only when the sound is switched
// on, and an output thread of its own feeds the server small blocks from the mixer; switched
// off, the stream is closed and the thread ended. A run without sound has nothing of the audio
// stack in the process; once loaded, the library stays (PulseAudio's libraries are linked
// never to be unloaded), idle.
#include <dlfcn.h>
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/sound_mixer.h"
#include "platform/sound.h"
#include "platform/translation.h"

namespace {

// 20 ms blocks into a 40 ms buffer at the server. A sound starts as soon as its first block
// is written (the buffer has run dry between sounds), and one that comes while another plays
// waits at most the buffer's 40 ms: within the tick (50 ms) it belongs to. Each block wakes
// this thread and libpulse's a few times, so the blocks are as large as that allows.
constexpr std::size_t kBlockFrames = TSound::kSampleRate / 50;
constexpr std::uint32_t kFrameBytes = 2 * sizeof(float);
constexpr std::uint32_t kTargetBytes = 2 * kBlockFrames * kFrameBytes;
constexpr std::size_t kTailBlocks = 1;  // silence after a clip, to push its end out

// The few functions of libpulse-simple (and, through it, libpulse) the output needs.
struct TPulse {
    void* library = nullptr;
    decltype(&pa_simple_new) New = nullptr;
    decltype(&pa_simple_write) Write = nullptr;
    decltype(&pa_simple_free) Free = nullptr;
    decltype(&pa_strerror) StrError = nullptr;

    // Loads the library, once; false, with `library` null, where it or one of its functions
    // is missing.
    bool Load() {
        if (library != nullptr) {
            return true;
        }
        library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        New = reinterpret_cast<decltype(New)>(dlsym(library, "pa_simple_new"));
        Write = reinterpret_cast<decltype(Write)>(dlsym(library, "pa_simple_write"));
        Free = reinterpret_cast<decltype(Free)>(dlsym(library, "pa_simple_free"));
        StrError = reinterpret_cast<decltype(StrError)>(dlsym(library, "pa_strerror"));
        if (New == nullptr || Write == nullptr || Free == nullptr || StrError == nullptr) {
            dlclose(library);
            *this = {};
            return false;
        }
        return true;
    }
};

}  // namespace

struct TSound::Impl {
    TSound& owner;
    TPulse pulse;
    TSoundMixer mixer;
    std::thread output;
    std::atomic<bool> stop{false};
    std::mutex wake;  // with `woken`: the output thread sleeps while nothing plays
    std::condition_variable woken;
    // Set by the output thread once its stream is open and playing; cleared when it is lost.
    std::atomic<bool> playing{false};
    bool reported = false;  // OnUnavailable has run
    // Lives in the window's thread: the output thread's news is posted to it, and dropped
    // with it when the sound goes before the news arrives.
    QObject context;

    explicit Impl(TSound& sound) : owner(sound) {}

    // Said once, on the window's thread.
    void Report(const std::string& reason) {
        if (reported) {
            return;
        }
        reported = true;
        if (owner.OnUnavailable) {
            owner.OnUnavailable(reason);
        }
    }

    // From the output thread: tells the window's thread, which reports it.
    void PostReport(std::string reason) {
        QMetaObject::invokeMethod(
            &context, [this, reason = std::move(reason)] { Report(reason); }, Qt::QueuedConnection);
    }

    void Open() {
        if (!pulse.Load()) {
            Report(Translate("Sound",
                             "the PulseAudio client library (libpulse-simple.so.0) "
                             "is not installed"));
            return;
        }
        stop = false;
        output = std::thread([this] { Run(); });
    }

    // A clip to play, or the thread to end.
    void Wake() {
        { const std::lock_guard lock(wake); }
        woken.notify_one();
    }

    void Close() {
        if (output.joinable()) {
            stop = true;
            Wake();
            output.join();
        }
        playing = false;
        // What was still to play when it closed is not heard later, when it opens again.
        std::vector<float> scratch(2 * kBlockFrames);
        while (!mixer.Idle()) {
            mixer.Mix(scratch.data(), kBlockFrames);
        }
    }

    // The output thread: connects (which may take a moment, so not on the window's thread),
    // then writes block after block, silence where nothing plays, until told to stop or the
    // server goes away.
    void Run() {
        pthread_setname_np(pthread_self(), "sound output");  // as `top -H` and a test see it
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, TSound::kSampleRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = kTargetBytes * 2;
        attr.tlength = kTargetBytes;
        attr.prebuf =
            static_cast<std::uint32_t>(kBlockFrames * kFrameBytes);  // one block starts it
        attr.minreq = static_cast<std::uint32_t>(kBlockFrames * kFrameBytes);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        pa_simple* stream = pulse.New(nullptr, "Simulationsfeld", PA_STREAM_PLAYBACK, nullptr,
                                      "Events", &spec, nullptr, &attr, &error);
        if (stream == nullptr) {
            PostReport(
                Substitute(Translate("Sound", "no sound server (%1)"), {pulse.StrError(error)}));
            return;
        }
        playing = true;
        std::vector<float> block(2 * kBlockFrames);
        // Nothing is written while nothing plays: the stream runs dry and the thread sleeps,
        // so that a run with the sound on costs next to nothing between events. A clip then
        // fills the buffer at once and starts as soon as the server has the target length;
        // a block of silence after it pushes its end out.
        std::size_t tail = 0;
        while (true) {
            if (mixer.Idle() && tail == 0) {
                std::unique_lock lock(wake);
                woken.wait(lock, [this] { return stop || !mixer.Idle(); });
            }
            if (stop) {
                break;
            }
            tail = mixer.Idle() ? tail - 1 : kTailBlocks;
            mixer.Mix(block.data(), kBlockFrames);
            if (pulse.Write(stream, block.data(), block.size() * sizeof(float), &error) < 0) {
                playing = false;
                PostReport(Substitute(Translate("Sound", "the sound server went away (%1)"),
                                      {pulse.StrError(error)}));
                break;
            }
        }
        playing = false;
        pulse.Free(stream);
    }
};

TSound::TSound() : impl_(std::make_unique<Impl>(*this)) {}

TSound::~TSound() {
    impl_->Close();
}

void TSound::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled) {
        impl_->Open();
    } else {
        impl_->Close();
    }
}

bool TSound::Enabled() const {
    return enabled_;
}

void TSound::Play(const TSoundClip& clip) {
    // A clip waits for no stream that is still connecting, nor piles up after it is lost.
    if (enabled_ && impl_->playing) {
        impl_->mixer.Add(clip);
        impl_->Wake();
    }
}
