#include "window/accessible_text.h"

#include <cstdint>

#include "core/ball.h"
#include "window/field_drawing.h"

std::string SpokenInteger(long long value) {
    return std::to_string(value);
}

std::string RangeDescription(int minValue, int maxValue, std::string_view unit) {
    return SpokenInteger(minValue) + " to " + SpokenInteger(maxValue) + " " + std::string(unit);
}

std::string FieldDescription(TRunState state, bool ballsSet) {
    std::string text = state == TRunState::Running  ? "Running."
                       : state == TRunState::Paused ? "Paused."
                                                    : "Idle.";
    if (!ballsSet) {
        return text + " No balls on the field";
    }
    // Whole pixels as the discs are drawn; a velocity rounds the same way, so that a
    // ball at rest never reads "moving -0".
    const auto spoken = [](float value) { return SpokenInteger(RoundToPixel(value)); };
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        const TBall& ball = Balls[i];
        text += (i == 1 ? " Ball " : "; ball ") + std::to_string(i) + " at " + spoken(ball.xpos) +
                ", " + spoken(ball.ypos) + ", moving " + spoken(ball.vx) + ", " + spoken(ball.vy) +
                " per tick";
    }
    return text;
}

std::string ControlDescription(std::string_view own, std::string_view field) {
    if (own.empty()) {
        return std::string(field);
    }
    return std::string(own) + ". " + std::string(field);
}

std::string RunChangeAnnouncement(TRunChange change) {
    switch (change) {
        case TRunChange::Started:
            return FieldDescription(TRunState::Running, true);
        case TRunChange::Paused:
            return "Paused";
        case TRunChange::Resumed:
            return "Running";
    }
    return {};
}
