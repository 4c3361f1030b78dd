#pragma once
// The sound of a tick's events: a short tone for each wall bounce, the two balls told apart by
// pitch and each panned by its x across the stereo field, and a sound of its own for the
// collision, louder the faster the balls meet. All of one tick is one clip.

#include "platform/sound.h"
#include "window/quantities_text.h"

/// The pitch of ball 1's and ball 2's bounce, in hertz.
inline constexpr float kBounceHertz[2] = {880.0F, 587.33F};

/// Where a ball at `x` on a field `width` pixels wide is heard: 0 at the left, 1 at the right.
float SoundPan(float x, int width);

/// The collision's loudness from 0 to 1 for balls that meet at `speed` pixels per tick (the
/// size of the velocities' difference before it).
float CollisionLoudness(float speed);

/// The tick's events as one short clip at TSound::kSampleRate; empty for a tick without one.
TSoundClip EventSound(const TEventValues& event, int fieldWidth);
