#include "ball.h"

#include <cassert>
#include <cmath>

#include "fp_check.h"

TBallSet Balls;

TBallSet::TBallSet() : balls_{std::make_unique<TBall>(), std::make_unique<TBall>()} {}

TBallSet::~TBallSet() {
    balls_[0].reset();
    balls_[1].reset();
}

TBall& TBallSet::operator[](std::uint32_t index) noexcept {
    assert(index >= 1 && index <= BallCount);
    return *balls_[index - 1];
}

const TBall& TBallSet::operator[](std::uint32_t index) const noexcept {
    assert(index >= 1 && index <= BallCount);
    return *balls_[index - 1];
}

void TBall::Init(float xpos_, float ypos_, float vx_, float vy_, float radius_, TColor color_) {
    xpos = xpos_;
    ypos = ypos_;
    vx = vx_;
    vy = vy_;
    radius = radius_;
    color = color_;
}

namespace {

// A centre still outside after this many mirroring passes (a ball far outside a narrow
// field, or a pair of limits that rounding keeps the centre bouncing between) is folded in
// at once instead.
constexpr int kMaxMirrorPasses = 256;

// Mirror the overshoot about each limit the centre has passed: first the far limit, then
// the near one, each test on the value the previous one left. The limits stay at extended
// precision; only the mirrored centre is rounded to 32 bits.
// Returns whether the centre was mirrored at all.
bool MirrorOnce(float& pos, float& vel, long double low, long double high) {
    bool mirrored = false;
    fp_check::Compared(pos, high);
    if (pos > high) {
        pos = fp_check::ToFloat(2.0L * high - pos);
        vel = -vel;
        mirrored = true;
    }
    fp_check::Compared(low, pos);
    if (low > pos) {
        pos = fp_check::ToFloat(2.0L * low - pos);
        vel = -vel;
        mirrored = true;
    }
    return mirrored;
}

// The centre where the passes would end: the overshoot folded about both limits at once.
void FoldInto(float& pos, float& vel, long double low, long double high) {
    const long double span = high - low;
    long double offset = std::fmod(static_cast<long double>(pos) - low, 2.0L * span);
    fp_check::Compared(offset);
    if (offset < 0) {
        offset += 2.0L * span;
    }
    fp_check::Compared(offset, span);
    const bool mirrored = offset > span;
    pos = fp_check::ToFloat(low + (mirrored ? 2.0L * span - offset : offset));
    if (mirrored) {
        vel = -vel;
    }
}

// Reflection along one axis of a field `size` pixels long; returns whether the centre was
// reflected at a wall (an even number of reflections, which leaves the velocity's sign as it
// was, counts too).
bool ReflectAxis(float& pos, float& vel, int size, float radius) {
    const long double high = static_cast<long double>(size) - radius - 1;
    const long double low = static_cast<long double>(radius) + 1;
    const bool mirrored = MirrorOnce(pos, vel, low, high);
    // One pass cannot bring back a ball that moved farther than the field is wide, and
    // collisions do make balls that fast. Where the limits leave room between them, mirror
    // again until the centre is inside. In a field with no room the single pass stands.
    fp_check::Compared(high, low);
    if (!(high > low)) {
        return mirrored;
    }
    for (int pass = 1; fp_check::Compared(pos, low, high), pos > high || low > pos; ++pass) {
        if (pass == kMaxMirrorPasses) {
            FoldInto(pos, vel, low, high);
            return true;
        }
        MirrorOnce(pos, vel, low, high);
    }
    return mirrored;
}

}  // namespace

bool TBall::Move(int fieldWidth, int fieldHeight) {
    fp_check::ClearFlags();
    float newXpos = fp_check::ToFloat(static_cast<long double>(xpos) + vx);
    float newYpos = fp_check::ToFloat(static_cast<long double>(ypos) + vy);
    float newVx = vx;
    float newVy = vy;
    // Both axes always: || would skip the second reflection after the first.
    const bool reflectedX = ReflectAxis(newXpos, newVx, fieldWidth, radius);
    const bool reflectedY = ReflectAxis(newYpos, newVy, fieldHeight, radius);
    fp_check::ThrowIfFailed(newXpos, newYpos, newVx, newVy);
    xpos = newXpos;
    ypos = newYpos;
    vx = newVx;
    vy = newVy;
    return reflectedX || reflectedY;
}

float Mass(float radius) {
    fp_check::ClearFlags();
    // Left to right, as r / 20 * r / 20 * r / 20, rounded once at the end.
    const long double r = radius;
    const float mass = fp_check::ToFloat(r / 20.0L * r / 20.0L * r / 20.0L);
    fp_check::ThrowIfFailed(mass);
    return mass;
}
