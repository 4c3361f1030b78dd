#pragma once
// The numbers pupils compare, as the record writes them: each ball's mass, velocity, momentum
// and kinetic energy and the totals, by the record's column names with their units and in its
// numbers, in one of the record's forms, so that what the window shows is the record's row.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ball.h"
#include "core/record_row.h"

/// The state around one event (a wall bounce or the collision): the balls before and after
/// its tick.
struct TEventValues {
    std::uint64_t tick = 0;   ///< the tick it happened in
    TTickEvents events;       ///< what happened in it
    TBall before[BallCount];  ///< the balls as the tick before left them
    TBall after[BallCount];   ///< the balls as this tick left them
};

/// Each ball's m, vx, vy, px, py and E and then the totals, each as "name value" in the
/// record's names and numbers of `form`, the three groups (ball 1, ball 2, totals) after one
/// another, the quantities joined by "; ":
/// "m1 (MU) 1.33099997; vx1 (px/tick) 8; ...", the groups joined by `groupEnd`.
std::string QuantitiesText(const TBall& ball1, const TBall& ball2, TRecordForm form,
                           std::string_view groupEnd = "\n");

/// What happened in an event's tick, in the record's words of `form`: "collision", "wall1".
std::string EventWords(const TEventValues& event, TRecordForm form);

/// One event in one line, for a lab notebook (--events): the tick, what happened, and the
/// quantities before and after it: "tick 17 collision: before m1 (MU) 1.33099997; ... after
/// m1 (MU) 1.33099997; ...".
std::string EventLine(const TEventValues& event, TRecordForm form);

/// The numbers now and, after an event, just before and just after it, for the field's
/// tooltip and its description; `groupEnd` ends each group of quantities.
std::string NumbersText(const TBall& ball1, const TBall& ball2, const TEventValues* lastEvent,
                        TRecordForm form, std::string_view groupEnd);
