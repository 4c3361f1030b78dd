#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform_backend {
struct SoundPart;  // the backend's output
}  // namespace platform_backend

/// A short sound the program made itself: stereo frames at TSound::kSampleRate, each a left
/// and then a right sample from -1 to 1.
struct TSoundClip {
    std::vector<float> samples;  ///< left, right, left, right, ...

    /// The number of stereo frames.
    std::size_t Frames() const { return samples.size() / 2; }
};

/// The system's sound output, for short sounds made by the program: the desktop's sound
/// server, Windows' own audio, the browser's Web Audio. Switched off it has nothing of the
/// audio stack loaded and no thread of its own; it opens the output when it is switched on.
class TSound {
public:
    static constexpr int kSampleRate = 48000;  ///< frames a second of every clip

    TSound();
    ~TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    /// Switches the output on (opening it, when it is not open) or off (closing it). A sound
    /// that cannot be opened leaves it on but silent, and says why once, through OnUnavailable.
    void SetEnabled(bool enabled);
    bool Enabled() const;

    /// Plays `clip` now, mixed with whatever still plays; nothing while off or unavailable.
    void Play(const TSoundClip& clip);

    /// Run once, the first time the output cannot be opened or is lost, with the reason in
    /// the program's language. The program runs on silently.
    std::function<void(const std::string& reason)> OnUnavailable;

private:
    friend struct platform_backend::SoundPart;

    /// Runs OnUnavailable with `reason` the first time only; on the window's thread.
    void Unavailable(const std::string& reason);

    std::unique_ptr<platform_backend::SoundPart> part_;
    bool toldUnavailable_ = false;
    bool enabled_ = false;
};
