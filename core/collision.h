#pragma once

class TBall;

/// The collision response of two different balls: when they touch (the distance of their
/// centres is at most the sum of their radii), both velocities are replaced by those of a
/// perfectly elastic collision of two discs whose masses grow with the cube of their radii.
/// Positions never change. Balls whose total mass is zero (balls never set) do not collide.
/// Returns whether the response ran. Throws a FloatingPointError, leaving both balls as they
/// were, when the arithmetic overflows or is invalid.
bool Collide(TBall& a, TBall& b);

/// The collision response of the program's balls: Collide(Balls[1], Balls[2]).
bool Collide();
