#include "window/event_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kBounceSeconds = 0.04F;     // a bounce: a short click of a tone
constexpr float kCollisionSeconds = 0.09F;  // the collision: longer, lower, fuller
constexpr float kCollisionHertz = 196.0F;
constexpr float kFastest = 40.0F;  // the speed, pixels a tick, at which the collision is loudest

// Adds a tone decaying from `gain` to silence over `seconds`, panned to `pan` (0..1) with equal
// power, to `clip`, which grows to hold it.
void AddTone(TSoundClip& clip, float hertz, float seconds, float gain, float pan, bool full) {
    const auto frames = static_cast<std::size_t>(seconds * TSound::kSampleRate);
    if (clip.samples.size() < 2 * frames) {
        clip.samples.resize(2 * frames, 0.0F);
    }
    const float angle = pan * std::numbers::pi_v<float> / 2;
    const float left = gain * std::cos(angle);
    const float right = gain * std::sin(angle);
    const float step = 2 * std::numbers::pi_v<float> * hertz / TSound::kSampleRate;
    // A few milliseconds of attack, so that the tone starts without a crack.
    const float attack = 0.002F * TSound::kSampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i);
        const float rise = std::min(1.0F, t / attack);
        const float fall = 1.0F - t / static_cast<float>(frames);
        float wave = std::sin(step * t);
        if (full) {
            wave = 0.6F * wave + 0.4F * std::sin(1.5F * step * t);  // a fifth above
        }
        const float value = wave * rise * fall * fall;
        clip.samples[2 * i] += left * value;
        clip.samples[2 * i + 1] += right * value;
    }
}

}  // namespace

float SoundPan(float x, int width) {
    if (width <= 0 || !std::isfinite(x)) {
        return 0.5F;
    }
    return std::clamp(x / static_cast<float>(width), 0.0F, 1.0F);
}

float CollisionLoudness(float speed) {
    if (!std::isfinite(speed)) {
        return 1.0F;
    }
    return std::clamp(0.25F + 0.75F * speed / kFastest, 0.25F, 1.0F);
}

TSoundClip EventSound(const TEventValues& event, int fieldWidth) {
    TSoundClip clip;
    const bool walls[2] = {event.events.wall1, event.events.wall2};
    for (int i = 0; i < 2; ++i) {
        if (walls[i]) {
            AddTone(clip, kBounceHertz[i], kBounceSeconds, 0.35F,
                    SoundPan(event.after[i].xpos, fieldWidth), false);
        }
    }
    if (event.events.collision) {
        const TBall& a = event.before[0];
        const TBall& b = event.before[1];
        const float speed = std::hypot(a.vx - b.vx, a.vy - b.vy);
        const float x = (event.after[0].xpos + event.after[1].xpos) / 2;
        AddTone(clip, kCollisionHertz, kCollisionSeconds, 0.6F * CollisionLoudness(speed),
                SoundPan(x, fieldWidth), true);
    }
    // Many events in one tick are one sound: never past full scale.
    for (float& sample : clip.samples) {
        sample = std::clamp(sample, -1.0F, 1.0F);
    }
    return clip;
}
