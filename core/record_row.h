#pragma once
// A run's record as text: one CSV row a tick (RFC 4180, UTF-8, lines ending in CR LF), the
// same bytes on every target, in one of two forms: the international one (commas, a decimal
// point, English names) and the German one (semicolons, a decimal comma, German names, after
// a byte-order mark), each as a spreadsheet of that language reads a CSV file by default.
// Plain C++: the desktop program writes the rows to a file, and the page can make the same
// rows for a download. The numbers in them are written by number_text.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TBall;

/// What happened in one tick, in the order it happens.
struct TTickEvents {
    bool wall1 = false;      ///< ball 1 was reflected at a wall
    bool wall2 = false;      ///< ball 2 was reflected at a wall
    bool collision = false;  ///< the collision response ran
};

/// How the record is written: separators, decimal mark, the names of columns and events.
enum class TRecordForm {
    International,  ///< commas, a decimal point, English names, plain ASCII
    German,         ///< semicolons, a decimal comma, German names, UTF-8 after a byte-order mark
};

/// The form's name as the command line and the page's address give it: "international", "de".
std::string_view RecordFormName(TRecordForm form);

/// The form named `name` ("international" or "de"), or nothing for any other text.
std::optional<TRecordForm> RecordFormNamed(std::string_view name);

/// The form a user of the program's language `language` ("de", "en") reads by default: the
/// German one for German, else the international one.
TRecordForm RecordFormForLanguage(std::string_view language);

/// One ball's share of the totals, at extended precision from the floats it holds.
struct TBallTerms {
    long double mass;    ///< the core's Mass of its radius, in mass units (a ball of r 20 px: 1)
    long double px;      ///< momentum along x, m·vx (mass units × pixels per tick)
    long double py;      ///< momentum along y, m·vy
    long double energy;  ///< kinetic energy, ½·m·(vx² + vy²) (mass units × (pixels per tick)²)
};

/// The mass, momentum and energy of `ball`, its mass the core's own Mass of the radius.
TBallTerms BallTerms(const TBall& ball);

/// The totals of both balls, at extended precision from the floats they hold.
struct TRunTotals {
    long double px;      ///< momentum along x, Σ m·vx (mass units × pixels per tick)
    long double py;      ///< momentum along y, Σ m·vy
    long double energy;  ///< kinetic energy, Σ ½·m·(vx² + vy²)
};

/// The totals of the two balls, each mass the core's own Mass of the radius.
TRunTotals RunTotals(const TBall& ball1, const TBall& ball2);

/// The record's beginning in `form`: the byte-order mark where the header needs one (its
/// names go beyond ASCII), then the header line, its line end included.
std::string_view RecordHeader(TRecordForm form = TRecordForm::International);

/// Appends the row of tick `tick` (0 is the state Start set) in `form`: the tick, its time in
/// seconds, each ball's x, y, vx, vy, r, mass, px, py and energy, the totals px, py and energy,
/// and the events, then CR LF.
void AppendRecordRow(std::string& out, std::uint64_t tick, const TBall& ball1, const TBall& ball2,
                     TTickEvents events, TRecordForm form = TRecordForm::International);

/// Appends `text` as one field of `form`: as it is, or in double quotes (each quote doubled)
/// where it holds the form's separator, a quote or a line break.
void AppendRecordField(std::string& out, std::string_view text, TRecordForm form);

/// Makes rows one after another, as AppendRecordRow does, byte for byte, but converts only the
/// values that changed since its last row: a radius never changes in a run, and a velocity
/// or a total only at a bounce or a collision.
class TRecordRowWriter {
public:
    /// A writer of rows in `form`.
    explicit TRecordRowWriter(TRecordForm form = TRecordForm::International) : form_(form) {}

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
    TRecordForm form_;
    TFloatColumn floats_[10];  // x, y, vx, vy, r of each ball
    TTotalColumn totals_[11];  // mass, px, py, energy of each ball, then the totals
};
