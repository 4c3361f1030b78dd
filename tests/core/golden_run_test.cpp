// Whole runs, hashed bit for bit. The motion is chaotic: one ulp anywhere, in any tick,
// changes the trajectory within a few hundred ticks and with it the hash.
//
// The pinned values were computed with this core and agree with an independent evaluation
// of the same rules whose arctangents, sines and cosines were taken at quad precision and
// rounded once to extended precision.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>

#include "ball_state.h"
#include "core/collision.h"
#include "core/float_bits.h"

namespace {

constexpr int kFieldWidth = 560, kFieldHeight = 465;

class RunHash {
public:
    void Add(const TBall& ball) {
        for (float field : {ball.xpos, ball.ypos, ball.vx, ball.vy, ball.radius}) {
            Add(BitsOf(field));
        }
        Add(ball.color);
    }
    std::uint64_t Value() const { return hash_; }

private:
    void Add(std::uint32_t word) {  // FNV-1a over the four bytes
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ = (hash_ ^ ((word >> shift) & 0xFF)) * 0x100000001B3ULL;
        }
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Prints the hash, so that the log of every build (the cross-built ones too) shows what it
// computed, and compares it with the pinned value.
void ExpectHash(std::uint64_t hash, std::uint64_t pinned) {
    std::printf("[ hash     ] %016" PRIx64 "\n", hash);
    EXPECT_EQ(hash, pinned) << std::hex << hash;
}

// The two balls of a run.
struct Pair {
    TBall one, two;
};

// One tick of the core, as the window's timer runs it; returns whether the balls touched.
bool Tick(Pair& balls) {
    balls.one.Move(kFieldWidth, kFieldHeight);
    balls.two.Move(kFieldWidth, kFieldHeight);
    const float vx = balls.one.vx, vy = balls.one.vy;
    Collide(balls.one, balls.two);
    return balls.one.vx != vx || balls.one.vy != vy;
}

void RunTicks(Pair& balls, RunHash& hash, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        Tick(balls);
        hash.Add(balls.one);
        hash.Add(balls.two);
    }
}

TEST(GoldenRun, DefaultStartValues) {
    Pair balls;
    Set(balls.one, {100, 210, 8, 0, 22});
    Set(balls.two, {400, 190, -8, 0, 16});
    int firstContact = 0;
    for (int tick = 1; firstContact == 0 && tick <= 100; ++tick) {
        if (Tick(balls)) {
            firstContact = tick;
        }
    }
    EXPECT_EQ(firstContact, 17);
    EXPECT_EQ(StateOf(balls.one).xpos, 236);
    EXPECT_EQ(StateOf(balls.two).xpos, 264);

    Pair run;
    Set(run.one, {100, 210, 8, 0, 22});
    Set(run.two, {400, 190, -8, 0, 16});
    RunHash hash;
    RunTicks(run, hash, 5000);
    ExpectHash(hash.Value(), 0x0B9DC357A7770F1AULL);
}

// Seeded runs over the whole range of the window's start values: fast balls, balls locked
// together, starts outside the limits.
TEST(GoldenRun, SeededRandomStarts) {
    std::mt19937 random(17);
    auto pick = [&](int low, int high) {
        return static_cast<float>(
            low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
    };
    RunHash hash;
    for (int run = 0; run < 100; ++run) {
        Pair balls;
        for (TBall* ball : {&balls.one, &balls.two}) {
            Set(*ball, {pick(0, 521), pick(0, 477), pick(-20, 20), pick(-20, 20), pick(1, 100)});
        }
        RunTicks(balls, hash, 2000);
    }
    ExpectHash(hash.Value(), 0x0E8DC32D6E09D60EULL);
}

}  // namespace
