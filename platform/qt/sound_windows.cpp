// Windows' own audio: waveOut of winmm, fed by an output thread of its own with a few short
// buffers of 16-bit stereo at 48 kHz, mixed by TSoundMixer. winmm.dll is looked up only when
// the sound is switched on, and the thread runs only while it is on; switched off, nothing of
// the audio stack is opened (Qt's core has winmm loaded, but waveOut opens its devices, and
// the system's audio engine, only on waveOutOpen).
#include "platform/sound.h"

#include <windows.h>
// mmsystem.h needs windows.h's types first.
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/qt/sound_mixer.h"
#include "platform/translation.h"

namespace {

// A few short buffers: a clip added now is mixed into the next one that comes free, at most
// kBuffers × kBufferFrames (25 ms) ahead of what the device plays, so that it is heard within
// the tick (50 ms) with the system's own latency (about 20 ms under Wine's winepulse); four
// keep the device fed while the thread waits for its turn (two of 5 ms, or three of 6.25 ms,
// ran dry under Wine).
constexpr int kBuffers = 4;
constexpr std::size_t kBufferFrames = TSound::kSampleRate / 160;  // 6.25 ms
// A device that takes no buffer back for this long has gone away (a sound server that ended
// leaves its buffers queued forever, with no error).
constexpr DWORD kStalledMs = 1000;

using WaveOutOpen = MMRESULT(WINAPI*)(LPHWAVEOUT, UINT, LPCWAVEFORMATEX, DWORD_PTR, DWORD_PTR,
                                      DWORD);
using WaveOutHeader = MMRESULT(WINAPI*)(HWAVEOUT, LPWAVEHDR, UINT);
using WaveOutDevice = MMRESULT(WINAPI*)(HWAVEOUT);

template <typename Function>
Function WinmmFunction(HMODULE module, const char* name) {
    // Through a function pointer of no arguments, the one cast GCC takes between unrelated
    // function types without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::int16_t Pcm16(float sample) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
}

}  // namespace

struct platform_backend::SoundPart {
    // winmm's functions, looked up at the first switch on.
    HMODULE winmm = nullptr;
    WaveOutOpen open = nullptr;
    WaveOutHeader prepare = nullptr;
    WaveOutHeader unprepare = nullptr;
    WaveOutHeader write = nullptr;
    WaveOutDevice reset = nullptr;
    WaveOutDevice close = nullptr;

    // The open output, while on.
    HWAVEOUT device = nullptr;
    HANDLE done = nullptr;  // set by winmm whenever it gives a buffer back
    std::array<WAVEHDR, kBuffers> headers{};
    std::array<std::vector<std::int16_t>, kBuffers> data;
    std::array<bool, kBuffers> queued{};  // written and not yet taken back (the thread's own)
    std::vector<float> mixed = std::vector<float>(2 * kBufferFrames);
    TSoundMixer mixer;
    std::thread thread;
    std::atomic<bool> stopping = false;
    std::atomic<bool> lost = false;  // the device failed or stalled: the thread has ended

    bool Load();
    bool Open();
    void Close();
    void Run();
    bool Queue(int index);
};

bool platform_backend::SoundPart::Load() {
    if (winmm == nullptr) {
        // From the system's folder only, never from beside the program or the current folder.
        winmm = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (winmm == nullptr) {
            return false;
        }
        open = WinmmFunction<WaveOutOpen>(winmm, "waveOutOpen");
        prepare = WinmmFunction<WaveOutHeader>(winmm, "waveOutPrepareHeader");
        unprepare = WinmmFunction<WaveOutHeader>(winmm, "waveOutUnprepareHeader");
        write = WinmmFunction<WaveOutHeader>(winmm, "waveOutWrite");
        reset = WinmmFunction<WaveOutDevice>(winmm, "waveOutReset");
        close = WinmmFunction<WaveOutDevice>(winmm, "waveOutClose");
    }
    return open != nullptr && prepare != nullptr && unprepare != nullptr && write != nullptr &&
           reset != nullptr && close != nullptr;
}

bool platform_backend::SoundPart::Open() {
    if (!Load()) {
        return false;
    }
    done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (done == nullptr) {
        return false;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = TSound::kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (open(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        device = nullptr;
        CloseHandle(done);
        done = nullptr;
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        data[i].assign(2 * kBufferFrames, 0);
        headers[i] = WAVEHDR{};
        headers[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
        headers[i].dwBufferLength = static_cast<DWORD>(data[i].size() * sizeof(std::int16_t));
        prepare(device, &headers[i], sizeof(WAVEHDR));
        queued[i] = false;
    }
    stopping = false;
    lost = false;
    thread = std::thread([this] { Run(); });
    return true;
}

void platform_backend::SoundPart::Close() {
    if (device == nullptr) {
        return;
    }
    stopping = true;
    SetEvent(done);
    thread.join();
    // Every buffer back, then none in winmm's hands when they are freed.
    reset(device);
    for (WAVEHDR& header : headers) {
        unprepare(device, &header, sizeof(WAVEHDR));
    }
    close(device);
    device = nullptr;
    CloseHandle(done);
    done = nullptr;
}

bool platform_backend::SoundPart::Queue(int index) {
    mixer.Mix(mixed.data(), kBufferFrames);
    std::transform(mixed.begin(), mixed.end(), data[index].begin(), Pcm16);
    headers[index].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    queued[index] = write(device, &headers[index], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
    return queued[index];
}

void platform_backend::SoundPart::Run() {
    DWORD lastBack = GetTickCount();
    while (!stopping) {
        // Every buffer that is not in winmm's hands gets the next block of the mix.
        for (int i = 0; i < kBuffers && !stopping; ++i) {
            if (queued[i] && (headers[i].dwFlags & WHDR_DONE) != 0) {
                queued[i] = false;
                lastBack = GetTickCount();
            }
            if (!queued[i] && !Queue(i)) {
                lost = true;
                return;
            }
        }
        if (WaitForSingleObject(done, kStalledMs / 4) == WAIT_TIMEOUT &&
            GetTickCount() - lastBack > kStalledMs) {
            lost = true;
            return;
        }
    }
}

TSound::TSound() : part_(std::make_unique<platform_backend::SoundPart>()) {}

TSound::~TSound() {
    part_->Close();
}

void TSound::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled && part_->device != nullptr && !part_->lost) {
        return;  // playing already
    }
    // Off, or on again after the output was lost: whatever is open is closed first.
    part_->Close();
    if (enabled && !part_->Open()) {
        Unavailable(Translate("Sound", "no sound output device"));
    }
}

bool TSound::Enabled() const {
    return enabled_;
}

void TSound::Play(const TSoundClip& clip) {
    if (!enabled_ || part_->device == nullptr) {
        return;
    }
    if (part_->lost) {
        // Told here, on the window's thread, at the first sound that cannot be heard.
        Unavailable(Translate("Sound", "the sound output went away"));
        return;
    }
    part_->mixer.Add(clip);
}
