// The desktop sound server, through the PulseAudio client API (PulseAudio and PipeWire
// both serve it). The client library is loaded with dlopen only when the sound is switched
// on, and one output thread of its own runs libpulse's main loop and feeds the server blocks
// from the mixer; switched off, the stream is closed and the thread ended. A run without
// sound has nothing of the audio stack in the process; once loaded, the library stays
// (PulseAudio's libraries are linked never to be unloaded), idle.
#include <dlfcn.h>
#include <pthread.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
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
// the thread, so the blocks are as large as that allows.
constexpr std::size_t kBlockFrames = TSound::kSampleRate / 50;
constexpr std::size_t kBlockBytes = kBlockFrames * 2 * sizeof(float);
constexpr std::size_t kTailBlocks = 1;  // silence after a clip, to push its end out

// The functions of libpulse the output needs, looked up once.
struct TPulse {
    void* library = nullptr;
    // clang-format off
#define SIMULATIONSFELD_PULSE_FUNCTIONS(X) \
    X(pa_mainloop_new) X(pa_mainloop_get_api) X(pa_mainloop_iterate) X(pa_mainloop_wakeup) \
    X(pa_mainloop_free) \
    X(pa_context_new) X(pa_context_connect) X(pa_context_get_state) X(pa_context_errno) \
    X(pa_context_disconnect) X(pa_context_unref) \
    X(pa_stream_new) X(pa_stream_connect_playback) X(pa_stream_get_state) \
    X(pa_stream_writable_size) X(pa_stream_write) X(pa_stream_disconnect) X(pa_stream_unref) \
    X(pa_strerror)
    // clang-format on
#define SIMULATIONSFELD_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    SIMULATIONSFELD_PULSE_FUNCTIONS(SIMULATIONSFELD_PULSE_POINTER)

    // Loads the library, once; false, with `library` null, where it or one of its functions
    // is missing.
    bool Load() {
        if (library != nullptr) {
            return true;
        }
        library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        bool all = true;
#define SIMULATIONSFELD_PULSE_LOOKUP(name)                          \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name)); \
    all = all && name != nullptr;
        SIMULATIONSFELD_PULSE_FUNCTIONS(SIMULATIONSFELD_PULSE_LOOKUP)
        if (!all) {
            dlclose(library);
            *this = {};
        }
        return all;
    }
};

}  // namespace

struct platform_backend::SoundPart {
    TSound& owner;
    TPulse pulse;
    TSoundMixer mixer;
    std::thread output;
    std::atomic<bool> stop{false};
    // The output thread's main loop, while it runs: Play and Close wake it.
    std::mutex loopMutex;
    pa_mainloop* loop = nullptr;
    // Set by the output thread once its stream is open and playing; cleared when it is lost.
    std::atomic<bool> playing{false};
    // Lives in the window's thread: the output thread's news is posted to it, and dropped
    // with it when the sound goes before the news arrives.
    QObject context;

    explicit SoundPart(TSound& sound) : owner(sound) {}

    // From the output thread: tells the window's thread, which says it once.
    void PostReport(std::string reason) {
        QMetaObject::invokeMethod(
            &context, [this, reason = std::move(reason)] { owner.Unavailable(reason); },
            Qt::QueuedConnection);
    }

    void Open() {
        if (!pulse.Load()) {
            owner.Unavailable(Translate(
                "Sound", "the PulseAudio client library (libpulse.so.0) is not installed"));
            return;
        }
        stop = false;
        output = std::thread([this] { Run(); });
    }

    // A clip to play, or the thread to end.
    void Wake() {
        const std::lock_guard lock(loopMutex);
        if (loop != nullptr) {
            pulse.pa_mainloop_wakeup(loop);
        }
    }

    void Close() {
        if (output.joinable()) {
            stop = true;
            Wake();
            output.join();
        }
        playing = false;
        mixer.Clear();  // what was still to play is not heard later, when it opens again
    }

    // The output thread: its own main loop, the server's context, one playback stream, and
    // then blocks from the mixer as the server takes them, until told to stop or the server
    // goes away.
    void Run() {
        pthread_setname_np(pthread_self(), "sound output");  // as `top -H` and a test see it
        pa_mainloop* const mainloop = pulse.pa_mainloop_new();
        {
            const std::lock_guard lock(loopMutex);
            loop = mainloop;
        }
        pa_context* const server =
            pulse.pa_context_new(pulse.pa_mainloop_get_api(mainloop), "Simulationsfeld");
        pa_stream* stream = nullptr;
        std::string lost;  // why the output ended, if it did not end by Close
        // No sound server started for us: only the desktop's own one is played to.
        const bool ready =
            pulse.pa_context_connect(server, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
            Await(mainloop, [&] { return ContextReady(server); }) &&
            (stream = Connect(server)) != nullptr &&
            Await(mainloop, [&] { return StreamReady(stream); });
        if (ready) {
            playing = true;
            lost = Play(mainloop, server, stream);
        } else if (!stop) {
            lost = Substitute(Translate("Sound", "no sound server (%1)"),
                              {pulse.pa_strerror(pulse.pa_context_errno(server))});
        }
        playing = false;
        if (!lost.empty()) {
            PostReport(lost);
        }
        if (stream != nullptr) {
            pulse.pa_stream_disconnect(stream);
            pulse.pa_stream_unref(stream);
        }
        pulse.pa_context_disconnect(server);
        pulse.pa_context_unref(server);
        {
            const std::lock_guard lock(loopMutex);
            loop = nullptr;
        }
        pulse.pa_mainloop_free(mainloop);
    }

    // Runs the loop until `ready` says true (1) or failed (-1), or Close asks; whether ready.
    template <typename Ready>
    bool Await(pa_mainloop* mainloop, Ready ready) {
        int state = 0;
        while (!stop && (state = ready()) == 0) {
            if (pulse.pa_mainloop_iterate(mainloop, 1, nullptr) < 0) {
                return false;
            }
        }
        return state == 1;
    }

    int ContextReady(pa_context* server) {
        const pa_context_state_t state = pulse.pa_context_get_state(server);
        return state == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    }

    int StreamReady(pa_stream* stream) {
        const pa_stream_state_t state = pulse.pa_stream_get_state(stream);
        return state == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(state) ? 0 : -1;
    }

    pa_stream* Connect(pa_context* server) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, TSound::kSampleRate, 2};
        pa_stream* const stream = pulse.pa_stream_new(server, "Events", &spec, nullptr);
        if (stream == nullptr) {
            return nullptr;
        }
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(4 * kBlockBytes);
        attr.tlength = static_cast<std::uint32_t>(2 * kBlockBytes);
        attr.prebuf = static_cast<std::uint32_t>(kBlockBytes);  // one block starts it
        attr.minreq = static_cast<std::uint32_t>(kBlockBytes);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        // No timing updates: nothing here asks the server where it plays, and each would wake
        // the thread.
        if (pulse.pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                             nullptr, nullptr) < 0) {
            pulse.pa_stream_unref(stream);
            return nullptr;
        }
        return stream;
    }

    // Writes blocks while something plays and the server has room, sleeping in the loop
    // otherwise: nothing is written between sounds, so the stream runs dry and the thread
    // sleeps until a clip comes. Returns why the server was lost, or nothing for Close.
    std::string Play(pa_mainloop* mainloop, pa_context* server, pa_stream* stream) {
        std::vector<float> block(2 * kBlockFrames);
        std::size_t tail = 0;
        while (!stop) {
            if (ContextReady(server) != 1 || StreamReady(stream) != 1) {
                return Substitute(Translate("Sound", "the sound server went away (%1)"),
                                  {pulse.pa_strerror(pulse.pa_context_errno(server))});
            }
            while ((!mixer.Idle() || tail > 0) &&
                   pulse.pa_stream_writable_size(stream) >= kBlockBytes) {
                tail = mixer.Idle() ? tail - 1 : kTailBlocks;
                mixer.Mix(block.data(), kBlockFrames);
                if (pulse.pa_stream_write(stream, block.data(), kBlockBytes, nullptr, 0,
                                          PA_SEEK_RELATIVE) < 0) {
                    break;  // the state, checked above, says why
                }
            }
            if (pulse.pa_mainloop_iterate(mainloop, 1, nullptr) < 0) {
                break;
            }
        }
        return {};
    }
};

TSound::TSound() : part_(std::make_unique<platform_backend::SoundPart>(*this)) {}

TSound::~TSound() {
    part_->Close();
}

void TSound::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled) {
        part_->Open();
    } else {
        part_->Close();
    }
}

bool TSound::Enabled() const {
    return enabled_;
}

void TSound::Play(const TSoundClip& clip) {
    // A clip waits for no stream that is still connecting, nor piles up after it is lost.
    if (enabled_ && part_->playing) {
        part_->mixer.Add(clip);
        part_->Wake();
    }
}
