// The desktop's mixer: clips summed block by block, held to full scale, none lost while the
// output thread mixes and the window's thread adds.
#include "platform/qt/sound_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

TSoundClip Constant(float value, std::size_t frames) {
    return {std::vector<float>(2 * frames, value)};
}

std::vector<float> Block(TSoundMixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames, 99.0F);
    mixer.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(SoundMixer, ClipsAreSummedAcrossBlocksAndHeldToFullScale) {
    TSoundMixer mixer;
    EXPECT_TRUE(mixer.Idle());
    EXPECT_EQ(Block(mixer, 2), std::vector<float>(4, 0.0F));  // silence where none plays

    mixer.Add(Constant(0.25F, 3));
    mixer.Add({{0.5F, -0.5F}});  // one frame
    EXPECT_EQ(Block(mixer, 2), (std::vector<float>{0.75F, -0.25F, 0.25F, 0.25F}));
    EXPECT_FALSE(mixer.Idle());
    EXPECT_EQ(Block(mixer, 2), (std::vector<float>{0.25F, 0.25F, 0.0F, 0.0F}));  // its rest
    EXPECT_TRUE(mixer.Idle());

    mixer.Add(Constant(0.75F, 1));
    mixer.Add(Constant(0.75F, 1));
    mixer.Add(Constant(-0.5F, 1));
    mixer.Add(Constant(-0.75F, 1));
    mixer.Add(Constant(-0.75F, 1));
    mixer.Add(Constant(-0.75F, 1));
    EXPECT_EQ(Block(mixer, 1), (std::vector<float>{-1.0F, -1.0F}));
    mixer.Add(Constant(0.75F, 1));
    mixer.Add(Constant(0.75F, 1));
    EXPECT_EQ(Block(mixer, 1), (std::vector<float>{1.0F, 1.0F}));

    mixer.Add({});  // an empty clip plays nothing
    EXPECT_TRUE(mixer.Idle());
}

TEST(SoundMixer, NoClipIsLostWhileAnotherThreadMixes) {
    TSoundMixer mixer;
    constexpr int kClips = 2000;
    constexpr std::size_t kFrames = 7;
    constexpr float kValue = 1.0F / 4096;  // all of them at once stay below full scale, exactly
    std::atomic<bool> added{false};
    std::thread window([&] {
        for (int i = 0; i < kClips; ++i) {
            mixer.Add(Constant(kValue, kFrames));
        }
        added = true;
    });
    double sum = 0;
    std::vector<float> block(2 * 5);
    while (!added || !mixer.Idle()) {
        mixer.Mix(block.data(), 5);
        for (const float sample : block) {
            sum += sample;
        }
    }
    window.join();
    EXPECT_DOUBLE_EQ(sum, double{kValue} * kClips * kFrames * 2);
}
