/*
 * Keeps a read position for each added clip, which Mix advances block by block until the clip ends
 * and is dropped; one mutex guards the list in every method.
 */
#include "platform/qt/sound_mixer.h"

#include <algorithm>

void TSoundMixer::Add(const TSoundClip& clip) {
    // An empty clip would make Idle false until the next Mix.
    if (clip.Frames() == 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    playing_.push_back({clip, 0});
}

void TSoundMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0F);
    const std::lock_guard lock(mutex_);
    for (TPlaying& playing : playing_) {
        // With 100 frames left and a block of 960, only 100 are added.
        const std::size_t count = std::min(frames, playing.clip.Frames() - playing.frame);
        const float* from = playing.clip.samples.data() + 2 * playing.frame;
        for (std::size_t i = 0; i < 2 * count; ++i) {
            out[i] += from[i];
        }
        playing.frame += count;
    }
    std::erase_if(playing_, [](const TPlaying& p) { return p.frame >= p.clip.Frames(); });
    // Clamped after the full sum: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after each clip would
    // give 0.4.
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        out[i] = std::clamp(out[i], -1.0F, 1.0F);
    }
}

void TSoundMixer::Clear() {
    const std::lock_guard lock(mutex_);
    playing_.clear();
}

bool TSoundMixer::Idle() const {
    const std::lock_guard lock(mutex_);
    return playing_.empty();
}
