#pragma once
// Helpers shared by the core tests: compact ball states, exact comparisons and the
// floating-point errors an operation must raise.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "core/ball.h"
#include "core/float_bits.h"
#include "core/fp_error.h"

/// The five numeric fields of a ball, in field order.
struct BallState {
    float xpos, ypos, vx, vy, radius;
};

inline void Set(TBall& ball, const BallState& s) {
    ball.Init(s.xpos, s.ypos, s.vx, s.vy, s.radius, 255);
}

inline BallState StateOf(const TBall& ball) {
    return {ball.xpos, ball.ypos, ball.vx, ball.vy, ball.radius};
}

/// Equal bit for bit: tells 0 from -0 and would notice one ulp.
inline bool operator==(const BallState& a, const BallState& b) {
    return BitsOf(a.xpos) == BitsOf(b.xpos) && BitsOf(a.ypos) == BitsOf(b.ypos) &&
           BitsOf(a.vx) == BitsOf(b.vx) && BitsOf(a.vy) == BitsOf(b.vy) &&
           BitsOf(a.radius) == BitsOf(b.radius);
}

inline std::ostream& operator<<(std::ostream& os, const BallState& s) {
    return os << "{x " << s.xpos << ", y " << s.ypos << ", vx " << s.vx << ", vy " << s.vy << ", r "
              << s.radius << "}";
}

/// The typed floating-point error a failing operation raises.
enum class Raises { Overflow, InvalidOperation };

/// Expects `operation` to throw the error `error` names.
template <typename Operation>
void ExpectRaises(Raises error, Operation operation) {
    if (error == Raises::Overflow) {
        EXPECT_THROW(operation(), OverflowError);
    } else {
        EXPECT_THROW(operation(), InvalidOperationError);
    }
}
