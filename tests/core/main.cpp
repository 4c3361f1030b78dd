#include <gtest/gtest.h>

#include "ball_state.h"

BallState ball1AtStart, ball2AtStart;
TColor color1AtStart, color2AtStart;

int main(int argc, char** argv) {
    // The ball set is created before main: remember it as it was, before any test runs.
    ball1AtStart = StateOf(Balls[1]);
    ball2AtStart = StateOf(Balls[2]);
    color1AtStart = Balls[1].color;
    color2AtStart = Balls[2].color;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
