#pragma once

#include <cstdint>
#include <memory>

#include "core/color.h"

class TCanvas;

/// One ball of the simulation. A new ball has every field zero.
class TBall {
public:
    float xpos = 0;    ///< x of the centre, in field pixels from the left edge
    float ypos = 0;    ///< y of the centre, in field pixels from the top edge
    float vx = 0;      ///< velocity along x, in pixels per tick
    float vy = 0;      ///< velocity along y, in pixels per tick
    float radius = 0;  ///< radius, in pixels
    TColor color = 0;  ///< fill colour of the disc

    /// Sets the whole state at the start of a run, storing the values as they are.
    void Init(float xpos, float ypos, float vx, float vy, float radius, TColor color);

    /// Advances the ball by one tick and reflects it at the walls of a field of the given
    /// size in pixels; returns whether it was reflected at a wall. Throws a
    /// FloatingPointError, leaving the ball as it was, when the arithmetic overflows or is
    /// invalid.
    bool Move(int fieldWidth, int fieldHeight);

    /// Puts the disc on the canvas, or takes it off again when it is already there. Defined
    /// with the field drawing, the one ball operation that needs a drawing surface.
    void Draw(TCanvas& canvas) const;
};

/// The mass of a ball of the given radius in pixels, (radius / 20)^3: a ball of radius 20
/// has mass 1. Throws OverflowError when the mass is too large for a float.
float Mass(float radius);

/// The program's two balls, indexed 1 and 2, each a heap object of its own. They live from
/// before main until after the window is gone.
class TBallSet {
public:
    /// Creates ball 1 and then ball 2, every field zero.
    TBallSet();
    /// Destroys ball 1 and then ball 2.
    ~TBallSet();
    TBallSet(const TBallSet&) = delete;
    TBallSet& operator=(const TBallSet&) = delete;

    /// Ball 1 or ball 2; any other index is a programming error.
    TBall& operator[](std::uint32_t index) noexcept;
    /// The same ball, read only.
    const TBall& operator[](std::uint32_t index) const noexcept;

private:
    std::unique_ptr<TBall> balls_[2];
};

/// The ball set of the program.
extern TBallSet Balls;

/// How many balls there are: the window's per-ball loops run from 1 to BallCount.
inline constexpr std::uint32_t BallCount = 2;
