#pragma once
// A run's record as text: one CSV row a tick (RFC 4180, ASCII, lines ending in CR LF), the
// same bytes on every target. Plain C++: the desktop program writes the rows to a file, and
// the page can make the same rows for a download.

#include <cstdint>
#include <string>
#include <string_view>

class TBall;

/// What happened in one tick, in the order it happens.
struct TTickEvents {
    bool wall1 = false;      ///< ball 1 was reflected at a wall
    bool wall2 = false;      ///< ball 2 was reflected at a wall
    bool collision = false;  ///< the collision response ran
};

/// The totals of both balls, at extended precision from the floats they hold.
struct TRunTotals {
    long double px;      ///< momentum along x, Σ m·vx (mass units × pixels per tick)
    long double py;      ///< momentum along y, Σ m·vy
    long double energy;  ///< kinetic energy, Σ ½·m·(vx² + vy²)
};

/// The totals of the two balls, each mass the core's own Mass of the radius.
TRunTotals RunTotals(const TBall& ball1, const TBall& ball2);

/// The record's first line, its line end included.
std::string_view RecordHeader();

/// Appends the row of tick `tick` (0 is the state Start set): the tick, its time in seconds,
/// both balls' x, y, vx, vy and r, px, py, energy and the events, then CR LF.
void AppendRecordRow(std::string& out, std::uint64_t tick, const TBall& ball1, const TBall& ball2,
                     TTickEvents events);

/// Makes rows one after another, as AppendRecordRow does, byte for byte, but converts only the
/// values that changed since its last row: a radius never changes in a run, and a velocity
/// or a total only at a bounce or a collision.
class TRecordRowWriter {
public:
    /// Appends the row of tick `tick`, as AppendRecordRow.
    void Append(std::string& out, std::uint64_t tick, const TBall& ball1, const TBall& ball2,
                TTickEvents events);

private:
    struct TFloatColumn {
        std::uint32_t bits = 0;
        bool known = false;
        std::string text;
    };
    struct TTotalColumn {
        long double value = 0;
        bool known = false;
        std::string text;
    };
    TFloatColumn floats_[10];
    TTotalColumn totals_[3];
};

/// Appends the shortest decimal that reads back as `value` (what std::to_chars writes for a
/// float: fixed or scientific, whichever is shorter). Finite values only.
void AppendShortestFloat(std::string& out, float value);

/// Appends `value` rounded to nine significant digits, half to even, written as printf's
/// "%.9Lg" writes it (trailing zeros dropped). Finite values only.
void AppendNineDigits(std::string& out, long double value);

/// Appends the time of a tick in seconds, tick × 0.05, exactly: "0", "0.05", "0.1", ...
void AppendTickTime(std::string& out, std::uint64_t tick);
