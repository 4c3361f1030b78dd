#pragma once
// The field drawing: the field reset, the trail dot and TBall's Draw (defined in
// field_drawing.cpp, declared with the ball in core/ball.h).

class TBall;
class TCanvas;
struct TTickEvents;

/// The pen width of the field's frame, in pixels.
inline constexpr int kFramePenWidth = 5;
/// The pen width of the balls' outlines, in pixels.
inline constexpr int kBallPenWidth = 2;

/// Rounds a pixel coordinate to the nearest integer, halves to the even neighbour
/// (100.5 gives 100, 101.5 gives 102).
int RoundToPixel(long double value);

/// The field reset: paints a white field of `width` × `height` pixels with a black frame,
/// then leaves the pen 2 pixels wide in mode pmNotXor for the balls.
void ResetField(TCanvas& canvas, int width, int height);

/// Sets the pixel under the ball's centre to black, whatever the pen mode.
void TrailDot(TCanvas& canvas, const TBall& ball);

/// The tick of the program's balls on a field of `width` × `height` pixels: each ball's disc
/// taken off, its centre dotted and the ball moved, then the collision, then both discs drawn
/// again. Returns what happened in it. A floating-point error leaves it where it was thrown.
TTickEvents TickField(TCanvas& canvas, int width, int height);
