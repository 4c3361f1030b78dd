// A tick's events as the sound heard: where each is, which ball, how hard the balls met.
#include "window/event_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kWidth = 540;  // the field's pixels across

struct TLevels {
    float left = 0;
    float right = 0;
};

TLevels Peaks(const TSoundClip& clip) {
    TLevels peaks;
    for (std::size_t i = 0; i < clip.Frames(); ++i) {
        peaks.left = std::max(peaks.left, std::abs(clip.samples[2 * i]));
        peaks.right = std::max(peaks.right, std::abs(clip.samples[2 * i + 1]));
    }
    return peaks;
}

// The tone's pitch in hertz from its upward zero crossings on the louder channel.
float Pitch(const TSoundClip& clip) {
    const TLevels peaks = Peaks(clip);
    const std::size_t channel = peaks.right > peaks.left ? 1 : 0;
    int crossings = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 1; i < clip.Frames(); ++i) {
        if (clip.samples[2 * (i - 1) + channel] < 0 && clip.samples[2 * i + channel] >= 0) {
            first = crossings == 0 ? i : first;
            last = i;
            ++crossings;
        }
    }
    return static_cast<float>(crossings - 1) * TSound::kSampleRate /
           static_cast<float>(last - first);
}

TEventValues Bounce(int ball, float x) {
    TEventValues event;
    (ball == 1 ? event.events.wall1 : event.events.wall2) = true;
    event.after[ball - 1].xpos = x;
    return event;
}

TEventValues Collision(float speed) {
    TEventValues event;
    event.events.collision = true;
    event.before[0].vx = speed / 2;
    event.before[1].vx = -speed / 2;
    event.after[0].xpos = event.after[1].xpos = kWidth / 2.0F;
    return event;
}

}  // namespace

TEST(EventSound, ABounceIsHeardOnTheSideOfItsBall) {
    const struct {
        float x;
        bool leftLouder;
    } cases[] = {{20, true}, {100, true}, {440, false}, {520, false}};
    for (const auto& c : cases) {
        for (int ball = 1; ball <= 2; ++ball) {
            const TLevels peaks = Peaks(EventSound(Bounce(ball, c.x), kWidth));
            const float near = c.leftLouder ? peaks.left : peaks.right;
            const float far = c.leftLouder ? peaks.right : peaks.left;
            EXPECT_GT(near, 2 * far) << "ball " << ball << " at x " << c.x;
        }
    }
    // In the middle, both sides alike.
    const TLevels middle = Peaks(EventSound(Bounce(1, kWidth / 2.0F), kWidth));
    EXPECT_NEAR(middle.left, middle.right, 1e-3F);
}

TEST(EventSound, TheBallsAreToldApartByPitch) {
    const float one = Pitch(EventSound(Bounce(1, 20), kWidth));
    const float two = Pitch(EventSound(Bounce(2, 20), kWidth));
    EXPECT_NEAR(one, kBounceHertz[0], 15);
    EXPECT_NEAR(two, kBounceHertz[1], 15);
    EXPECT_GT(one / two, 1.3F);  // a fifth apart: no ear takes one for the other
}

TEST(EventSound, AFasterMeetingIsALouderCollision) {
    float last = 0;
    for (const float speed : {1.0F, 8.0F, 20.0F, 35.0F}) {
        const TLevels peaks = Peaks(EventSound(Collision(speed), kWidth));
        EXPECT_GT(peaks.left, last) << "at " << speed << " pixels a tick";
        last = peaks.left;
    }
    // Past the fastest speed it stays at full loudness; it is never silent.
    EXPECT_FLOAT_EQ(CollisionLoudness(1000), 1.0F);
    EXPECT_GT(CollisionLoudness(0), 0.0F);
}

TEST(EventSound, EveryEventOfATickIsOneClipWithinFullScale) {
    TEventValues all = Collision(1000);
    all.events.wall1 = all.events.wall2 = true;
    all.after[0].xpos = all.after[1].xpos = 0;  // both bounces and the collision on one side
    const TSoundClip clip = EventSound(all, kWidth);
    ASSERT_GT(clip.Frames(), 0U);
    EXPECT_EQ(clip.samples.size(), 2 * clip.Frames());
    const auto [low, high] = std::minmax_element(clip.samples.begin(), clip.samples.end());
    EXPECT_GE(*low, -1.0F);
    EXPECT_LE(*high, 1.0F);
    // Longer than a bounce alone (the collision), and no longer than a tick's sound should be.
    EXPECT_GT(clip.Frames(), EventSound(Bounce(1, 0), kWidth).Frames());
    EXPECT_LT(clip.Frames(), TSound::kSampleRate / 5U);

    EXPECT_EQ(EventSound(TEventValues{}, kWidth).Frames(), 0U);
}
