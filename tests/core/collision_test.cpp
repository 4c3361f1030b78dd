/*
 * Drives Collide with pairs of balls and checks the velocities, positions and errors that come
 * out. Each test loads BallState values into TBall objects with Set, calls Collide, sometimes
 * after Move as in a tick, and then reads the fields directly or through StateOf. Table cases
 * compare against worked velocities, single tests fix edge behaviour such as coincident centres or
 * failed arithmetic, and a seeded random run checks the conservation laws. One test writes the
 * global Balls[1] and Balls[2]; the others use local balls.
 */
#include "core/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

#include "ball_state.h"
#include "core/fp_error.h"

namespace {

struct Velocity {
    float vx, vy;
};

struct CollideCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    // Initialised in the order xpos, ypos, vx, vy, radius.
    BallState a, b;
    Velocity expectedA, expectedB;
    // Applies to the velocities only; positions are compared exactly. 5e-5 suits expected values
    // written to four decimals, and 0 demands equality.
    double tolerance;
    friend std::ostream& operator<<(std::ostream& os, const CollideCase& c) { return os << c.name; }
};

class CollideTest : public testing::TestWithParam<CollideCase> {};

TEST_P(CollideTest, NewVelocities) {
    TBall ball1, ball2;
    const CollideCase& c = GetParam();
    Set(ball1, c.a);
    Set(ball2, c.b);
    Collide(ball1, ball2);
    EXPECT_NEAR(ball1.vx, c.expectedA.vx, c.tolerance);
    EXPECT_NEAR(ball1.vy, c.expectedA.vy, c.tolerance);
    EXPECT_NEAR(ball2.vx, c.expectedB.vx, c.tolerance);
    EXPECT_NEAR(ball2.vy, c.expectedB.vy, c.tolerance);
    // Positions and radii are never touched.
    EXPECT_EQ(ball1.xpos, c.a.xpos);
    EXPECT_EQ(ball1.ypos, c.a.ypos);
    EXPECT_EQ(ball2.xpos, c.b.xpos);
    EXPECT_EQ(ball2.ypos, c.b.ypos);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CollideTest,
    testing::Values(
        // The first contact of the window's default run, on tick 17.
        CollideCase{"DefaultRunFirstContact",
                    {236, 210, 8, 0, 22},
                    {264, 190, -8, 0, 16},
                    {2.1135f, 4.2047f},
                    {7.3027f, -10.9305f},
                    5e-5},
        CollideCase{"HeadOnEqualMasses",
                    {100, 200, 8, 0, 10},
                    {118, 200, -8, 0, 10},
                    {-8, 0},
                    {8, 0},
                    1e-6},
        CollideCase{
            "VerticalLine", {100, 100, 0, 5, 10}, {100, 118, 0, -5, 10}, {0, -5}, {0, 5}, 1e-6},
        // One-dimensional elastic formula: each leaves with 2 cv - v.
        CollideCase{"HeadOnUnequalMasses",
                    {100, 200, 8, 0, 22},
                    {130, 200, -8, 0, 16},
                    {-0.8899f, 0},
                    {15.1101f, 0},
                    5e-5},
        CollideCase{"BothAtCentreOfMassVelocity",
                    {100, 200, 3, -2, 22},
                    {120, 210, 3, -2, 16},
                    {3, -2},
                    {3, -2},
                    1e-6},
        CollideCase{
            "ExactlyTouching", {100, 200, 8, 0, 10}, {120, 200, -8, 0, 10}, {-8, 0}, {8, 0}, 1e-6},
        CollideCase{"ApartNothingChanges",
                    {100, 200, 8, 0, 10},
                    {120.5f, 200, -8, 0, 10},
                    {8, 0},
                    {-8, 0},
                    0}),
    [](const testing::TestParamInfo<CollideCase>& test) { return std::string(test.param.name); });

// The program's own pair: Collide() is Collide(Balls[1], Balls[2]), bit for bit.
TEST(Collide, WithoutArgumentsCollidesTheProgramsBalls) {
    const BallState a{236, 210, 8, 0, 22}, b{264, 190, -8, 0, 16};
    TBall ball1, ball2;
    Set(ball1, a);
    Set(ball2, b);
    Collide(ball1, ball2);
    // Balls is global, so these values outlive the test; main saves the start state before any
    // test runs.
    Set(Balls[1], a);
    Set(Balls[2], b);
    Collide();
    EXPECT_EQ(StateOf(Balls[1]), StateOf(ball1));
    EXPECT_EQ(StateOf(Balls[2]), StateOf(ball2));
    EXPECT_NE(StateOf(Balls[1]), a);  // they did touch
}

TEST(Collide, CoincidentCentresNeedNoDivision) {
    TBall ball1, ball2;
    Set(ball1, {200, 200, 1, 0, 10});
    Set(ball2, {200, 200, -1, 0, 10});
    ASSERT_NO_THROW(Collide(ball1, ball2));
    // Equal masses on a line taken as vertical: the x components are kept.
    // Bit for bit: the line taken as the other vertical direction rounds differently.
    EXPECT_EQ(ball1.vx, 0x1p+0f);
    EXPECT_EQ(ball2.vx, -0x1p+0f);
    // Rounding residues of about 3.5e-7 and -2.4e-8; exact arithmetic on a vertical line would
    // give 0.
    EXPECT_EQ(ball1.vy, 0x1.777a5cp-22f);
    EXPECT_EQ(ball2.vy, -0x1.99bc5cp-26f);
}

// Collide responds to overlap even when the balls are already separating. The centres start 15
// apart with a reach of 20; after the first reversal they move to 99 and 116, still only 17 apart,
// so the next call turns them back to 100 and 115, and so on.
TEST(Collide, OverlappingBallsAreReflectedAgainOnTheNextTick) {
    TBall ball1, ball2;
    Set(ball1, {100, 200, 1, 0, 10});
    Set(ball2, {115, 200, -1, 0, 10});
    float previous = ball1.vx;
    for (int tick = 0; tick < 4; ++tick) {
        Collide(ball1, ball2);
        EXPECT_NEAR(ball1.vx, -previous, 1e-6) << "tick " << tick;
        previous = ball1.vx;
        ball1.Move(560, 465);
        ball2.Move(560, 465);
    }
}

// Contact is judged from the positions after Move, not from the path between. The balls swap
// sides, from 100 and 121 to 120 and 101, and end 19 apart with a reach of only 2.
TEST(Collide, FastBallsPassThroughEachOtherUnseen) {
    TBall ball1, ball2;
    Set(ball1, {100, 200, 20, 0, 1});
    Set(ball2, {121, 200, -20, 0, 1});
    ball1.Move(560, 465);
    ball2.Move(560, 465);
    Collide(ball1, ball2);
    EXPECT_EQ(StateOf(ball1), (BallState{120, 200, 20, 0, 1}));
    EXPECT_EQ(StateOf(ball2), (BallState{101, 200, -20, 0, 1}));
}

TEST(Collide, BallsNeverSetDoNotCollide) {
    TBall ball1, ball2;
    // Every field zero: the balls touch, but there is no mass to share out.
    Set(ball1, {0, 0, 0, 0, 0});
    Set(ball2, {0, 0, 0, 0, 0});
    // The near limit lies radius + 1 from the wall, here 1, so the first Move mirrors 0 to 2.
    // Later ticks start inside the limits and must change nothing.
    for (int tick = 0; tick < 3; ++tick) {
        ball1.Move(560, 465);
        ball2.Move(560, 465);
        ASSERT_NO_THROW(Collide(ball1, ball2));
    }
    // The first Move mirrors each centre in from the corner, negating the zero velocities.
    EXPECT_EQ(StateOf(ball1), (BallState{2, 2, -0.0f, -0.0f, 0}));
    EXPECT_EQ(StateOf(ball2), (BallState{2, 2, -0.0f, -0.0f, 0}));
}

TEST(Collide, FloatingPointErrorsRaiseAndStoreNothing) {
    TBall ball1, ball2;
    constexpr float kMax = std::numeric_limits<float>::max();
    // In each case the centres are 10 apart, well within reach, so the failure comes from the
    // response and not from a missed contact. The cube of 1e38 is 1e114, far beyond the largest
    // float, about 3.4e38.
    struct {
        const char* name;
        BallState a, b;
        Raises error;
    } const cases[] = {
        {"MomentumOverflows", {100, 200, kMax, 0, 22}, {110, 200, kMax, 0, 22}, Raises::Overflow},
        {"NotANumber", {100, 200, NAN, 0, 22}, {110, 200, 1, 0, 22}, Raises::InvalidOperation},
        {"RadiusOverflowsTheMass", {100, 200, 1, 0, 1e38f}, {110, 200, 1, 0, 22}, Raises::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(ball1, c.a);
        Set(ball2, c.b);
        ExpectRaises(c.error, [&] { Collide(ball1, ball2); });
        // A plain float comparison would fail here for NotANumber, since NAN never equals itself;
        // BallState equality has to accept a matching NaN.
        EXPECT_EQ(StateOf(ball1), c.a);
        EXPECT_EQ(StateOf(ball2), c.b);
    }
}

// Momentum and kinetic energy, kept within 1e-6 (relative) over many random contacts.
TEST(Collide, ConservesMomentumAndEnergy) {
    TBall ball1, ball2;
    std::mt19937 random(20261222);
    // Scales the 32-bit draw by 2^32 to reach low but not high. The standard fixes the output of
    // mt19937 but not that of its distributions, so this keeps the draws the same across
    // libraries.
    auto uniform = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
    };
    double worstMomentum = 0, worstEnergy = 0;
    for (int i = 0; i < 20000; ++i) {
        const float ra = std::round(static_cast<float>(uniform(1, 100)));
        const float rb = std::round(static_cast<float>(uniform(1, 100)));
        const double angle = uniform(0, 2 * std::numbers::pi);
        // Drawn below the sum of the radii so that the pair overlaps, down to nearly coincident
        // centres.
        const double distance = uniform(0, ra + rb);
        // Braced initialisers are evaluated left to right, which fixes which draw feeds which
        // field.
        const BallState a{
            static_cast<float>(uniform(100, 400)), static_cast<float>(uniform(100, 400)),
            static_cast<float>(uniform(-30, 30)), static_cast<float>(uniform(-30, 30)), ra};
        const BallState b{static_cast<float>(a.xpos + distance * std::cos(angle)),
                          static_cast<float>(a.ypos + distance * std::sin(angle)),
                          static_cast<float>(uniform(-30, 30)),
                          static_cast<float>(uniform(-30, 30)), rb};
        Set(ball1, a);
        Set(ball2, b);
        Collide(ball1, ball2);

        const double ma = Mass(ra), mb = Mass(rb);
        auto momentum = [&](double avx, double avy, double bvx, double bvy, double& px,
                            double& py) {
            px = ma * avx + mb * bvx;
            py = ma * avy + mb * bvy;
        };
        double px0, py0, px1, py1;
        momentum(a.vx, a.vy, b.vx, b.vy, px0, py0);
        momentum(ball1.vx, ball1.vy, ball2.vx, ball2.vy, px1, py1);
        // The momentum error is divided by the sum of the magnitudes, because opposing balls can
        // have a total near zero: equal masses at 5 and -5 sum to 0.
        const double magnitudes = ma * std::hypot(a.vx, a.vy) + mb * std::hypot(b.vx, b.vy);
        // The factor 1/2 is left out of both energies, as it cancels in the relative error.
        const double energy0 = ma * (a.vx * a.vx + a.vy * a.vy) + mb * (b.vx * b.vx + b.vy * b.vy);
        const double energy1 = ma * (ball1.vx * ball1.vx + ball1.vy * ball1.vy) +
                               mb * (ball2.vx * ball2.vx + ball2.vy * ball2.vy);
        worstMomentum = std::max(worstMomentum, std::hypot(px1 - px0, py1 - py0) / magnitudes);
        worstEnergy = std::max(worstEnergy, std::abs(energy1 - energy0) / energy0);
    }
    EXPECT_LT(worstMomentum, 1e-6);
    EXPECT_LT(worstEnergy, 1e-6);
}

}  // namespace
