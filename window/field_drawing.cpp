#include "window/field_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/ball.h"
#include "core/collision.h"
#include "core/record_row.h"
#include "platform/canvas.h"
#include "platform/color.h"

int RoundToPixel(long double value) {
    // Far outside any field a centre stays far outside, and the int does not wrap around.
    value = std::clamp<long double>(value, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max());
    // lrint rounds in the current mode, which the program leaves at to-nearest-even;
    // std::round would take halves away from zero.
    return static_cast<int>(std::lrint(value));
}

void ResetField(TCanvas& canvas, int width, int height) {
    // The frame is drawn by the wide pen in copy mode, and only then is the pen set up for
    // the balls, which every later drawing until the next reset relies on.
    canvas.Pen.Width = kFramePenWidth;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Rectangle(0, 0, width, height);
    canvas.Pen.Width = kBallPenWidth;
    canvas.Pen.Mode = pmNotXor;
}

void TrailDot(TCanvas& canvas, const TBall& ball) {
    canvas.SetPixel(RoundToPixel(ball.xpos), RoundToPixel(ball.ypos), clBlack);
}

void TBall::Draw(TCanvas& canvas) const {
    canvas.Brush.Color = color;
    // The corners are formed at extended precision from the 32-bit fields and rounded once.
    const long double x = xpos;
    const long double y = ypos;
    canvas.Ellipse(RoundToPixel(x - radius), RoundToPixel(y - radius), RoundToPixel(x + radius),
                   RoundToPixel(y + radius));
}

TTickEvents TickField(TCanvas& canvas, int width, int height) {
    bool reflected[BallCount] = {};
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        TBall& ball = Balls[i];
        ball.Draw(canvas);       // erases the disc of the previous tick, or of Start
        TrailDot(canvas, ball);  // the centre before this tick's move
        reflected[i - 1] = ball.Move(width, height);
    }
    const bool collided = Collide();
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
    return {reflected[0], reflected[1], collided};
}
