#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "ball_state.h"
#include "core/fp_error.h"

static_assert(std::is_same_v<decltype(BallCount), const std::uint32_t> && BallCount == 2);

// The state of the ball set when main began, taken by this test program's main.
extern BallState ball1AtStart, ball2AtStart;
extern TColor color1AtStart, color2AtStart;

TEST(BallSet, HoldsTwoSeparateBallsThatStartAtZero) {
    const BallState zero{0, 0, 0, 0, 0};
    EXPECT_EQ(ball1AtStart, zero);
    EXPECT_EQ(ball2AtStart, zero);
    EXPECT_EQ(color1AtStart, 0u);
    EXPECT_EQ(color2AtStart, 0u);
    EXPECT_NE(&Balls[1], &Balls[2]);
}

TEST(Ball, InitStoresTheValuesAsTheyAre) {
    TBall ball;
    ball.Init(100.25f, -3.5f, 8, -0.0f, 22, 0x123456);
    EXPECT_EQ(StateOf(ball), (BallState{100.25f, -3.5f, 8, -0.0f, 22}));
    EXPECT_EQ(ball.color, 0x123456u);
}

struct MoveCase {
    const char* name;
    int width, height;
    BallState before;
    BallState after;  // after one Move, bit for bit
    friend std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }
};

class MoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, OneTick) {
    const MoveCase& c = GetParam();
    TBall ball;
    Set(ball, c.before);
    ball.Move(c.width, c.height);
    EXPECT_EQ(StateOf(ball), c.after);
}

// With radius 22 in a 560 x 465 field the centre stays within x 23..537 and y 23..442.
INSTANTIATE_TEST_SUITE_P(
    Walls, MoveTest,
    testing::Values(
        MoveCase{"FreeFlight", 560, 465, {100, 210, 8, -3, 22}, {108, 207, 8, -3, 22}},
        MoveCase{
            "RightWallMirrorsTheOvershoot", 560, 465, {532, 210, 8, 0, 22}, {534, 210, -8, 0, 22}},
        MoveCase{"LeftWall", 560, 465, {30, 210, -8.5f, 0, 22}, {24.5f, 210, 8.5f, 0, 22}},
        MoveCase{"BottomWall", 560, 465, {100, 440, 0, 5, 22}, {100, 439, 0, -5, 22}},
        MoveCase{"TopWall", 560, 465, {100, 25, 0, -5, 22}, {100, 26, 0, 5, 22}},
        MoveCase{"CornerBothAxes", 560, 465, {535, 440, 4, 4, 22}, {535, 440, -4, -4, 22}},
        MoveCase{"ExactlyOnRightLimitStays", 560, 465, {529, 210, 8, 0, 22}, {537, 210, 8, 0, 22}},
        MoveCase{"ExactlyOnLeftLimitStays", 560, 465, {31, 210, -8, 0, 22}, {23, 210, -8, 0, 22}},
        MoveCase{"ExactlyOnBottomLimitStays", 560, 465, {100, 437, 0, 5, 22}, {100, 442, 0, 5, 22}},
        MoveCase{"ExactlyOnTopLimitStays", 560, 465, {100, 28, 0, -5, 22}, {100, 23, 0, -5, 22}},
        MoveCase{"AtRestStays", 560, 465, {300, 200, 0, 0, 22}, {300, 200, 0, 0, 22}},
        // A start outside the limits is mirrored in; the zero velocity is negated to -0.
        MoveCase{"StartOutsideIsMirroredIn", 560, 465, {0, 210, 0, 0, 22}, {46, 210, -0.0f, 0, 22}},
        MoveCase{"StartBelowTheField", 560, 465, {100, 477, 0, 0, 16}, {100, 419, 0, -0.0f, 16}},
        // No room between the limits (R = 17 < L = 23): one pass, both walls fire, the
        // velocity keeps its sign, and the centre may stay outside.
        MoveCase{"NarrowFieldSinglePassX", 40, 465, {20, 210, 3, 0, 22}, {35, 210, 3, 0, 22}},
        MoveCase{"NarrowFieldSinglePassY", 560, 40, {100, 20, 0, 3, 22}, {100, 35, 0, 3, 22}},
        MoveCase{"FieldOfExactly2rPlus2KeepsSinglePass",
                 46,
                 465,
                 {30, 210, 0, 0, 22},
                 {30, 210, 0, 0, 22}},
        // Farther in one tick than the field is wide: mirrored again until inside.
        MoveCase{"FastBallRight", 100, 100, {50, 50, 300, 0, 10}, {38, 50, 300, 0, 10}},
        MoveCase{"FastBallLeft", 100, 100, {50, 50, -300, 0, 10}, {62, 50, -300, 0, 10}},
        MoveCase{"FastBallDown", 100, 100, {50, 50, 0, 300, 10}, {50, 38, 0, 300, 10}},
        // So far out that pass after pass would take tens of thousands: folded in at once.
        MoveCase{"FarOutsideIsFoldedIn", 100, 100, {1e7f, 50, 0, 0, 10}, {88, 50, 0, 0, 10}}),
    [](const testing::TestParamInfo<MoveCase>& test) { return std::string(test.param.name); });

TEST(Ball, AtRestStaysTickAfterTick) {
    TBall ball;
    Set(ball, {300, 200, 0, 0, 22});
    for (int tick = 0; tick < 1000; ++tick) {
        ball.Move(560, 465);
    }
    EXPECT_EQ(StateOf(ball), (BallState{300, 200, 0, 0, 22}));
}

TEST(Ball, WallsFollowTheFieldSizeOfEachCall) {
    TBall ball;
    Set(ball, {530, 400, 0, 0, 22});
    ball.Move(560, 465);  // inside: R = 537, B = 442
    EXPECT_EQ(StateOf(ball), (BallState{530, 400, 0, 0, 22}));
    ball.Move(540, 420);  // shrunk: R = 517, B = 397
    EXPECT_EQ(StateOf(ball), (BallState{504, 394, -0.0f, -0.0f, 22}));
    ball.Move(560, 465);  // grown again: no wall near
    EXPECT_EQ(StateOf(ball), (BallState{504, 394, -0.0f, -0.0f, 22}));
}

TEST(Ball, FastBallsStayInsideAFieldWithRoom) {
    // Centre limits 11..89 for radius 10 in 100 x 100; speeds up to 40 field widths a tick.
    TBall ball;
    for (float v = -4000; v <= 4000; v += 37.25f) {
        Set(ball, {50, 50, v, -v / 3, 10});
        for (int tick = 0; tick < 20; ++tick) {
            ball.Move(100, 100);
            ASSERT_TRUE(ball.xpos >= 11 && ball.xpos <= 89) << "v " << v << ": " << StateOf(ball);
            ASSERT_TRUE(ball.ypos >= 11 && ball.ypos <= 89) << "v " << v << ": " << StateOf(ball);
        }
    }
}

TEST(Ball, FloatingPointErrorsRaiseAndStoreNothing) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    struct {
        const char* name;
        BallState before;
        Raises error;
    } const cases[] = {
        {"StepOverflows", {kMax, 100, kMax, 0, 22}, Raises::Overflow},
        {"MirrorOverflows", {100, -kMax, 0, 0, kMax / 2}, Raises::Overflow},
        {"InfinityMinusInfinity", {kInf, 100, -kInf, 0, 22}, Raises::InvalidOperation},
        {"NotANumberGoesNoFurther", {NAN, 100, 1, 0, 22}, Raises::InvalidOperation},
        // Only compared with the centre, never stored: the comparison is the invalid operation.
        {"NotANumberRadius", {100, 100, 1, 0, NAN}, Raises::InvalidOperation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBall ball;
        Set(ball, c.before);
        ExpectRaises(c.error, [&ball] { ball.Move(560, 465); });
        EXPECT_EQ(StateOf(ball), c.before);
    }
}

TEST(Mass, CubeOfRadiusOverTwenty) {
    struct {
        float radius, mass;
    } const cases[] = {{22, 1.331f}, {16, 0.512f}, {20, 1}, {0, 0}, {1, 1.25e-4f}, {100, 125}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mass(c.radius), c.mass) << "radius " << c.radius;
    }
}

TEST(Mass, OverflowRaises) {
    EXPECT_THROW(Mass(1e38f), OverflowError);
}
