#include "window/accessible_text.h"

#include <cstdint>

#include "core/ball.h"
#include "platform/translation.h"
#include "window/field_drawing.h"

std::string SpokenInteger(long long value) {
    // Digits grouped as the locale groups them. The sign is the hyphen-minus the spin edits
    // show and take, so that a value and its range are read alike.
    return LocaleInteger(value);
}

std::string CaptionedName(std::string_view caption, std::string_view meaning) {
    // The caption's colon only marks it as a label on the screen; read aloud it is a pause
    // that the comma gives already.
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) {
        caption.remove_suffix(1);
    }
    return std::string(caption) + ", " + std::string(meaning);
}

std::string RangeDescription(int minValue, int maxValue, std::string_view unit) {
    return Substitute(Translate("FieldDescription", "%1 to %2 %3"),
                      {SpokenInteger(minValue), SpokenInteger(maxValue), unit});
}

namespace {

// Where each ball is and how it moves: "Ball 1 at 236, 210, moving 2, 4 per tick; ball 2
// at 264, 190, moving 7, -11 per tick".
std::string BallsDescription() {
    // Whole pixels as the discs are drawn; a velocity rounds the same way, so that a
    // ball at rest never reads "moving -0".
    const auto spoken = [](float value) { return SpokenInteger(RoundToPixel(value)); };
    std::string text;
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        const TBall& ball = Balls[i];
        const std::string pattern =
            i == 1 ? Translate("FieldDescription", "Ball %1 at %2, %3, moving %4, %5 per tick")
                   : Translate("FieldDescription", "ball %1 at %2, %3, moving %4, %5 per tick");
        text += (i == 1 ? "" : "; ") +
                Substitute(pattern, {std::to_string(i), spoken(ball.xpos), spoken(ball.ypos),
                                     spoken(ball.vx), spoken(ball.vy)});
    }
    return text;
}

}  // namespace

std::string FieldDescription(TRunState state, bool ballsSet, int slowMotion) {
    std::string text =
        state == TRunState::Running
            ? (slowMotion > 1
                   ? Substitute(Translate("FieldDescription", "Running, %1 times slower."),
                                {SpokenInteger(slowMotion)})
                   : Translate("FieldDescription", "Running."))
        : state == TRunState::Paused ? Translate("FieldDescription", "Paused.")
                                     : Translate("FieldDescription", "Idle.");
    if (!ballsSet) {
        return text + " " + Translate("FieldDescription", "No balls on the field");
    }
    return text + " " + BallsDescription();
}

std::string StepAnnouncement(unsigned long long tick) {
    return Substitute(Translate("Announcement", "Tick %1: %2"),
                      {SpokenInteger(static_cast<long long>(tick)), BallsDescription()});
}

std::string SoundAnnouncement(bool on) {
    return on ? Translate("Announcement", "Sound on.") : Translate("Announcement", "Sound off.");
}

std::string ControlDescription(std::string_view own, std::string_view field) {
    if (own.empty()) {
        return std::string(field);
    }
    return std::string(own) + ". " + std::string(field);
}

std::string RunChangeAnnouncement(TRunChange change, int slowMotion) {
    switch (change) {
        case TRunChange::Started:
            return FieldDescription(TRunState::Running, true, slowMotion);
        case TRunChange::Paused:
            return Translate("Announcement", "Paused");
        case TRunChange::Resumed:
            return slowMotion > 1
                       ? Substitute(Translate("Announcement", "Running, %1 times slower"),
                                    {SpokenInteger(slowMotion)})
                       : Translate("Announcement", "Running");
    }
    return {};
}
