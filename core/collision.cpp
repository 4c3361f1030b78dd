#include "collision.h"

#include <cmath>
#include <numbers>

#include "ball.h"
#include "fp_check.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
// The right angles used as constants are the 32-bit values.
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalvesPi = 4.712389f;

// Full polar angle of (vx - cvx, vy - cvy), the ball's velocity in the centre-of-mass frame.
// The arctangent covers only half the circle, so a velocity pointing left is turned by pi;
// the angle is rounded to 32 bits before and after that turn.
float Direction(float vx, float vy, float cvx, float cvy) {
    const long double dvy = static_cast<long double>(vy) - cvy;
    if (vx == cvx) {
        fp_check::Compared(dvy);
        return dvy >= 0 ? kHalfPi : kThreeHalvesPi;
    }
    float phi = fp_check::ToFloat(std::atan(dvy / (static_cast<long double>(vx) - cvx)));
    fp_check::Compared(vx, cvx);
    if (vx < cvx) {
        phi = fp_check::ToFloat(phi + kPi);
    }
    return phi;
}

float Speed(float vx, float vy, float cvx, float cvy) {
    const long double dvx = static_cast<long double>(vx) - cvx;
    const long double dvy = static_cast<long double>(vy) - cvy;
    return fp_check::ToFloat(std::sqrt(dvx * dvx + dvy * dvy));
}

}  // namespace

bool Collide(TBall& a, TBall& b) {
    fp_check::ClearFlags();
    const long double dx = static_cast<long double>(a.xpos) - b.xpos;
    const long double dy = static_cast<long double>(a.ypos) - b.ypos;
    const float dist = fp_check::ToFloat(std::sqrt(dx * dx + dy * dy));
    const float reach = fp_check::ToFloat(static_cast<long double>(a.radius) + b.radius);
    fp_check::ThrowIfFailed(dist, reach);
    if (dist > reach) {
        return false;
    }

    const float mA = Mass(a.radius);
    const float mB = Mass(b.radius);
    const float totalMass = fp_check::ToFloat(static_cast<long double>(mB) + mA);
    // Balls that were never set weigh nothing: there is no centre of mass to turn about.
    if (totalMass == 0) {
        return false;
    }

    // Velocity of the centre of mass.
    const float px = fp_check::ToFloat(static_cast<long double>(mA) * a.vx +
                                       static_cast<long double>(mB) * b.vx);
    const float cvx = fp_check::ToFloat(px / static_cast<long double>(totalMass));
    const float py = fp_check::ToFloat(static_cast<long double>(mA) * a.vy +
                                       static_cast<long double>(mB) * b.vy);
    const float cvy = fp_check::ToFloat(py / static_cast<long double>(totalMass));

    // In that frame the collision keeps each speed and mirrors each direction at the line
    // of centres, then reverses it.
    const float sA = Speed(a.vx, a.vy, cvx, cvy);
    const float sB = Speed(b.vx, b.vy, cvx, cvy);

    float theta;  // angle of the line of centres, modulo pi
    if (dx == 0) {
        fp_check::Compared(a.ypos, b.ypos);
        theta = a.ypos >= b.ypos ? kThreeHalvesPi : kHalfPi;
    } else {
        theta = fp_check::ToFloat(std::atan(dy / dx));
    }
    const float phiA = Direction(a.vx, a.vy, cvx, cvy);
    const float phiB = Direction(b.vx, b.vy, cvx, cvy);
    const float alphaA = fp_check::ToFloat(2.0L * theta - phiA + kPi);
    const float alphaB = fp_check::ToFloat(2.0L * theta - phiB + kPi);

    // Back into the field's frame.
    const float newAvx = fp_check::ToFloat(std::cos(static_cast<long double>(alphaA)) * sA + cvx);
    const float newAvy = fp_check::ToFloat(std::sin(static_cast<long double>(alphaA)) * sA + cvy);
    const float newBvx = fp_check::ToFloat(std::cos(static_cast<long double>(alphaB)) * sB + cvx);
    const float newBvy = fp_check::ToFloat(std::sin(static_cast<long double>(alphaB)) * sB + cvy);
    fp_check::ThrowIfFailed(newAvx, newAvy, newBvx, newBvy);

    a.vx = newAvx;
    a.vy = newAvy;
    b.vx = newBvx;
    b.vy = newBvy;
    return true;
}

bool Collide() {
    return Collide(Balls[1], Balls[2]);
}
