#pragma once
// The desktop's mixer: the clips that play, summed into the blocks the output thread hands to
// the system. Qt-free; the output thread mixes while the window's thread adds clips.

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/sound.h"

class TSoundMixer {
public:
    /// Starts `clip` at the next block mixed.
    void Add(const TSoundClip& clip);

    /// Writes the next `frames` stereo frames to `out` (2 × frames samples): the sum of every
    /// clip that plays, held to -1..1, silence where none does.
    void Mix(float* out, std::size_t frames);

    /// Whether no clip plays.
    bool Idle() const;

    /// Drops every clip that still plays.
    void Clear();

private:
    struct TPlaying {
        TSoundClip clip;
        std::size_t frame = 0;  // the next frame to mix
    };
    mutable std::mutex mutex_;
    std::vector<TPlaying> playing_;
};
