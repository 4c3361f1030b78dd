// The browser's Web Audio (dom.js): the page's context is made, or resumed, by a user gesture
// while the sound is on, as browsers require, and suspended while it is off. Each clip is
// played at once as a buffer of its own, which the context mixes with what still plays.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/sound.h"
#include "platform/translation.h"
#include "platform/web/dom.h"

// What the page calls back about: the sound.
struct platform_backend::SoundPart {
    TSound* sound = nullptr;

    void Unavailable(const std::string& reason) { sound->Unavailable(reason); }
};

// The page's context could not start, at a gesture or after it (dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void sf_sound_failed(std::uintptr_t page) {
    reinterpret_cast<platform_backend::SoundPart*>(page)->Unavailable(
        Translate("Page", "the browser's audio output did not start"));
}

TSound::TSound() : part_(std::make_unique<platform_backend::SoundPart>()) {
    part_->sound = this;
}

TSound::~TSound() {
    if (enabled_) {
        sf_sound(0, 0);
    }
}

void TSound::SetEnabled(bool enabled) {
    enabled_ = enabled;
    platform_backend::SoundPart* page = part_.get();
    if (!sf_sound(enabled ? reinterpret_cast<std::uintptr_t>(page) : 0, enabled) && enabled) {
        page->Unavailable(Translate("Page", "this browser has no Web Audio"));
    }
}

bool TSound::Enabled() const {
    return enabled_;
}

void TSound::Play(const TSoundClip& clip) {
    if (enabled_ && clip.Frames() > 0) {
        sf_sound_play(clip.samples.data(), static_cast<int>(clip.Frames()), kSampleRate);
    }
}
