/*
 * Turns a tick number, two balls and the tick's events into one CSV line, with the fixed texts of
 * each form held in a constant table. There are two routes to a row: a free function that converts
 * every number afresh, and a writer object that keeps each column's last value with its text and
 * converts again only on a change. Both derive mass, momentum and energy through the same helpers
 * and must emit the columns in the order of the header strings, so a new column has to be added to
 * both headers and both routes.
 */
#include "record_row.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ball.h"
#include "float_bits.h"
#include "number_text.h"

namespace {

// What a form writes besides its numbers.
struct TFormText {
    char separator;
    char decimalMark;
    std::string_view header;     // the byte-order mark where it is needed, the names, CR LF
    // AppendEvents pairs these with the event flags by position.
    std::string_view events[3];  // wall1, wall2, collision
};

// The column names with their units, in the record's language. The mass unit is the core's:
// Mass(r) = (r / 20 px)³, so a ball of radius 20 px has the mass 1. The German names hold
// "·" and "²", which German Excel reads as UTF-8 only after a byte-order mark.
constexpr TFormText kInternational{
    ',',
    '.',
    "tick,t (s),"
    "x1 (px),y1 (px),vx1 (px/tick),vy1 (px/tick),r1 (px),"
    "m1 (MU),px1 (MU*px/tick),py1 (MU*px/tick),E1 (MU*px^2/tick^2),"
    "x2 (px),y2 (px),vx2 (px/tick),vy2 (px/tick),r2 (px),"
    "m2 (MU),px2 (MU*px/tick),py2 (MU*px/tick),E2 (MU*px^2/tick^2),"
    "px total (MU*px/tick),py total (MU*px/tick),E total (MU*px^2/tick^2),events\r\n",
    {"wall1", "wall2", "collision"}};
// A hex escape takes in every hex digit that follows it, so text starting with a digit or a letter
// from a to f needs a new literal after an escape; "px" and "/Tick" can follow directly.
constexpr TFormText kGerman{';',
                            ',',
                            "\xEF\xBB\xBF"
                            "Tick;t (s);"
                            "x1 (px);y1 (px);vx1 (px/Tick);vy1 (px/Tick);r1 (px);"
                            "m1 (ME);px1 (ME\xC2\xB7px/Tick);py1 (ME\xC2\xB7px/Tick);E1 "
                            "(ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
                            "x2 (px);y2 (px);vx2 (px/Tick);vy2 (px/Tick);r2 (px);"
                            "m2 (ME);px2 (ME\xC2\xB7px/Tick);py2 (ME\xC2\xB7px/Tick);E2 "
                            "(ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
                            "px gesamt (ME\xC2\xB7px/Tick);py gesamt (ME\xC2\xB7px/Tick);"
                            "E gesamt (ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);Ereignisse\r\n",
                            {"Wand1", "Wand2", "Sto\xC3\x9F"}};

const TFormText& TextOf(TRecordForm form) {
    return form == TRecordForm::German ? kGerman : kInternational;
}

// Appends what `append` writes, its decimal point turned into the form's mark.
template <typename TAppend>
void AppendNumber(std::string& out, const TFormText& text, TAppend append) {
    // The search for the point starts here, so text already in the string, such as earlier fields,
    // is left alone.
    const std::size_t begin = out.size();
    append(out);
    if (text.decimalMark != '.') {
        // A number holds at most one point, so one replacement is enough: "0.05" becomes "0,05",
        // while a whole number such as "20" has none and stays as it is.
        const std::size_t point = out.find('.', begin);
        if (point != std::string::npos) {
            out[point] = text.decimalMark;
        }
    }
}

// Joins the words with single spaces, which neither form uses as its separator, so the field needs
// no quotes: wall1 and collision give "wall1 collision". Without events the field is empty, but
// the line end still follows.
void AppendEvents(std::string& out, TTickEvents events, const TFormText& text) {
    const char* separator = "";
    for (const auto& [happened, word] :
         {std::pair{events.wall1, text.events[0]}, std::pair{events.wall2, text.events[1]},
          std::pair{events.collision, text.events[2]}}) {
        if (happened) {
            out += separator;
            out += word;
            separator = " ";
        }
    }
    out += "\r\n";
}

}  // namespace

std::string_view RecordFormName(TRecordForm form) {
    return form == TRecordForm::German ? "de" : "international";
}

// Compares with what RecordFormName returns, so the two directions cannot drift apart; a further
// form must also join this list to be found. The match is exact, including case.
std::optional<TRecordForm> RecordFormNamed(std::string_view name) {
    for (const TRecordForm form : {TRecordForm::International, TRecordForm::German}) {
        if (name == RecordFormName(form)) {
            return form;
        }
    }
    return std::nullopt;
}

// Only the exact text "de" selects the German form; "de-DE" gives the international one.
TRecordForm RecordFormForLanguage(std::string_view language) {
    return language == "de" ? TRecordForm::German : TRecordForm::International;
}

// The mass is rounded to a float by Mass and widened before the products are formed. For radius
// 20, vx 3 and vy 4 this gives mass 1, momentum 3 and 4, and energy 0.5 * (9 + 16) = 12.5. An
// OverflowError from Mass passes through to the caller.
TBallTerms BallTerms(const TBall& ball) {
    const long double mass = Mass(ball.radius);
    const long double vx = ball.vx;
    const long double vy = ball.vy;
    return {mass, mass * vx, mass * vy, 0.5L * mass * (vx * vx + vy * vy)};
}

TRunTotals RunTotals(const TBall& ball1, const TBall& ball2) {
    TRunTotals totals{0, 0, 0};
    for (const TBall* ball : {&ball1, &ball2}) {
        const TBallTerms terms = BallTerms(*ball);
        totals.px += terms.px;
        totals.py += terms.py;
        totals.energy += terms.energy;
    }
    return totals;
}

std::string_view RecordHeader(TRecordForm form) {
    return TextOf(form).header;
}

void AppendRecordField(std::string& out, std::string_view text, TRecordForm form) {
    // The separator depends on the form: "a,b" is quoted in the international form but stays bare
    // in the German one. The array has no terminating null, hence the explicit length below.
    const char special[] = {TextOf(form).separator, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

// The cached texts already contain the form's decimal mark, which stays valid because nothing
// changes form_ after construction.
void TRecordRowWriter::Append(std::string& out, std::uint64_t tick, const TBall& ball1,
                              const TBall& ball2, TTickEvents events) {
    const TFormText& text = TextOf(form_);
    AppendInteger(out, tick);
    out += text.separator;
    AppendNumber(out, text, [tick](std::string& o) { AppendTickTime(o, tick); });
    const TBallTerms terms1 = BallTerms(ball1), terms2 = BallTerms(ball2);
    const TRunTotals totals = RunTotals(ball1, ball2);
    // Ball 1 fills indices 0 to 4 and ball 2 indices 5 to 9; in the next array the balls take 0 to
    // 3 and 4 to 7, and the totals 8 to 10. The loops below and the column caches rely on this
    // layout.
    const float fields[10] = {ball1.xpos, ball1.ypos, ball1.vx, ball1.vy, ball1.radius,
                              ball2.xpos, ball2.ypos, ball2.vx, ball2.vy, ball2.radius};
    const long double values[11] = {terms1.mass, terms1.px, terms1.py,    terms1.energy,
                                    terms2.mass, terms2.px, terms2.py,    terms2.energy,
                                    totals.px,   totals.py, totals.energy};
    const auto appendFloat = [&](int i) {
        TFloatColumn& column = floats_[i];
        // Comparing bits keeps 0 and -0 apart, as their texts differ. The known flag is needed
        // because a fresh column has bits 0, the pattern of 0.0f: without it a first value of zero
        // would be written as an empty field.
        if (!column.known || column.bits != BitsOf(fields[i])) {
            column.bits = BitsOf(fields[i]);
            column.known = true;
            column.text.clear();
            const float field = fields[i];
            AppendNumber(column.text, text,
                         [field](std::string& o) { AppendShortestFloat(o, field); });
        }
        out += text.separator;
        out += column.text;
    };
    const auto appendTotal = [&](int i) {
        // Compared by value, since an 80-bit long double is stored with padding bytes that need
        // not match for equal values.
        TTotalColumn& column = totals_[i];
        // Equal and of the same sign: 0 and -0 are written apart.
        if (!column.known || !(column.value == values[i]) ||
            std::signbit(column.value) != std::signbit(values[i])) {
            column.value = values[i];
            column.known = true;
            column.text.clear();
            const long double value = values[i];
            AppendNumber(column.text, text,
                         [value](std::string& o) { AppendNineDigits(o, value); });
        }
        out += text.separator;
        out += column.text;
    };
    // For ball = 1, i = 2 reads fields[7], the vx of ball 2, and in the second loop i = 1 reads
    // values[5], its px.
    for (int ball = 0; ball < 2; ++ball) {
        for (int i = 0; i < 5; ++i) {
            appendFloat(5 * ball + i);
        }
        for (int i = 0; i < 4; ++i) {
            appendTotal(4 * ball + i);
        }
    }
    for (int i = 8; i < 11; ++i) {
        appendTotal(i);
    }
    out += text.separator;
    AppendEvents(out, events, text);
}

// Keeps no state between calls, so rows can be made in any order and form.
void AppendRecordRow(std::string& out, std::uint64_t tick, const TBall& ball1, const TBall& ball2,
                     TTickEvents events, TRecordForm form) {
    const TFormText& text = TextOf(form);
    AppendInteger(out, tick);
    out += text.separator;
    // Tick 30 gives 30 / 20 = 1 and a remainder of 50 hundredths, so "1.5", or "1,5" in the German
    // form.
    AppendNumber(out, text, [tick](std::string& o) { AppendTickTime(o, tick); });
    for (const TBall* ball : {&ball1, &ball2}) {
        for (const float field : {ball->xpos, ball->ypos, ball->vx, ball->vy, ball->radius}) {
            out += text.separator;
            AppendNumber(out, text, [field](std::string& o) { AppendShortestFloat(o, field); });
        }
        const TBallTerms terms = BallTerms(*ball);
        for (const long double term : {terms.mass, terms.px, terms.py, terms.energy}) {
            out += text.separator;
            AppendNumber(out, text, [term](std::string& o) { AppendNineDigits(o, term); });
        }
    }
    const TRunTotals totals = RunTotals(ball1, ball2);
    for (const long double total : {totals.px, totals.py, totals.energy}) {
        out += text.separator;
        AppendNumber(out, text, [total](std::string& o) { AppendNineDigits(o, total); });
    }
    // Written even when nothing happened, so each row has the header's 24 fields: 2 for the tick,
    // 9 for each ball, 3 totals and the events.
    out += text.separator;
    AppendEvents(out, events, text);
}
