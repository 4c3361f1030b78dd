// The record's text in each form: its rows, the events, the fields, and a whole run pinned
// by its hash on every target (the numbers alone: number_text_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ball_state.h"
#include "core/collision.h"
#include "core/float_bits.h"
#include "core/number_text.h"
#include "core/record_row.h"

namespace {

// The size goes into every limit at which a ball is mirrored, so the pinned texts and hashes below
// hold for 560 x 465 alone. With radius 22 the centre may range over x 23..537 and y 23..442.
constexpr int kFieldWidth = 560, kFieldHeight = 465;

// Gives the appending conversion as a value. The read-back test uses it for its expected texts, so
// that test proves which value stands in which column; the digits themselves are checked in the
// number tests.
std::string NineDigits(long double value) {
    std::string out;
    AppendNineDigits(out, value);
    return out;
}

// The core says which wall reflections and collisions a tick had.
TEST(RecordRow, MoveReportsWallReflections) {
    // Only the width varies; the height is kFieldHeight throughout. The last case shows why the
    // answer cannot be read off the velocity: 20 + 4 = 24 lies past the right limit 17 and is
    // mirrored to 10, which lies before the left limit 23 and is mirrored to 36, so vx is 4 again
    // after two reflections.
    const struct {
        BallState start;
        int width;
        bool reflected;
    } cases[] = {
        {{532, 210, 8, 0, 22}, 560, true},   // mirrored at the right wall
        {{529, 210, 8, 0, 22}, 560, false},  // exactly on the limit: left alone
        {{100, 200, 0, 0, 22}, 560, false},  // at rest
        {{0, 200, 0, 0, 22}, 560, true},     // started outside: mirrored in, vx stays zero
        {{100, 23, 0, -1, 22}, 560, true},   // the top wall
        {{20, 200, 4, 0, 22}, 40, true},     // a field too narrow: mirrored twice
    };
    for (const auto& c : cases) {
        TBall ball;
        Set(ball, c.start);
        // The returned flag is what counts: in the start-outside case x goes from 0 to 46 while vx
        // turns from 0 to -0, and those two compare equal.
        EXPECT_EQ(ball.Move(c.width, kFieldHeight), c.reflected) << c.start;
    }
}

TEST(RecordRow, CollideReportsTheResponse) {
    // The first two cases are the default scene at ticks 17 and 16. At 17 the centres are 28 and
    // 20 apart, 784 + 400 = 1184, under the squared sum of the radii, 38 * 38 = 1444; at 16 they
    // are 44 and 20 apart, 2336, so the balls do not touch yet.
    const struct {
        BallState a, b;
        bool collided;
    } cases[] = {
        {{236, 210, 8, 0, 22}, {264, 190, -8, 0, 16}, true},
        {{228, 210, 8, 0, 22}, {272, 190, -8, 0, 16}, false},  // apart
        {{100, 200, 0, 0, 5}, {100, 200, 0, 0, 5}, true},      // coincident, at rest
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false},             // never set: no mass
    };
    for (const auto& c : cases) {
        TBall a, b;
        Set(a, c.a);
        Set(b, c.b);
        EXPECT_EQ(Collide(a, b), c.collided) << c.a << " " << c.b;
    }
}

// A record as the window writes it: row 0 as Start set the balls, then one row a tick.
std::string Record(const BallState& one, const BallState& two, int ticks,
                   TRecordForm form = TRecordForm::International,
                   std::vector<BallState>* states = nullptr) {
    TBall a, b;
    Set(a, one);
    Set(b, two);
    std::string record(RecordHeader(form));
    // Row 0 shows the start values before any Move, with no events. It is not added to `states`.
    AppendRecordRow(record, 0, a, b, {}, form);
    for (int tick = 1; tick <= ticks; ++tick) {
        // Both balls move before Collide runs, in the same order as a tick of the golden runs. The
        // row is written last, so it holds the state after the collision, while the wall flags
        // tell of the moves before it.
        TTickEvents events;
        events.wall1 = a.Move(kFieldWidth, kFieldHeight);
        events.wall2 = b.Move(kFieldWidth, kFieldHeight);
        events.collision = Collide(a, b);
        AppendRecordRow(record, static_cast<std::uint64_t>(tick), a, b, events, form);
        if (states != nullptr) {
            // Two entries a tick, ball 1 first, beginning with tick 1: ball b (0 or 1) of tick t
            // is at 2 * (t - 1) + b.
            states->insert(states->end(), {StateOf(a), StateOf(b)});
        }
    }
    return record;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Every line, the last one too, must end in "\r\n": `end + 2` then lands on the next line's
    // start or on the text's size, which ends the loop. The terminators are not part of the lines
    // returned.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find("\r\n", begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    // A plain split that gives quotes no meaning, so it suits only lines whose fields do not
    // contain the separator.
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    // getline yields nothing after a final separator, yet a row without events ends in one.
    // Without this step such a row would count 23 fields instead of 24.
    if (!line.empty() && line.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

// A field of the form read as a number by a program of the C locale.
std::string WithPoint(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

constexpr BallState kDefault1{100, 210, 8, 0, 22}, kDefault2{400, 190, -8, 0, 16};
// Tick and time are 0 and 1, ball 1 has 2..10, ball 2 has 11..19, the totals have 20..22 and the
// events 23. Within a ball's nine come x, y, vx, vy, radius, mass, px, py and energy, hence the
// stride of 9 in the index sums below.
constexpr std::size_t kColumns = 24;

TEST(RecordRow, FormsByName) {
    EXPECT_EQ(RecordFormNamed("de"), TRecordForm::German);
    EXPECT_EQ(RecordFormNamed("international"), TRecordForm::International);
    // Names match exactly: neither another case nor a longer language tag is taken for a form.
    for (const char* name : {"", "DE", "de-DE", "german", "en"}) {
        EXPECT_FALSE(RecordFormNamed(name)) << name;
    }
    EXPECT_EQ(RecordFormForLanguage("de"), TRecordForm::German);
    EXPECT_EQ(RecordFormForLanguage("en"), TRecordForm::International);
    // The name given for a form must lead back to that form.
    for (const TRecordForm form : {TRecordForm::International, TRecordForm::German}) {
        EXPECT_EQ(RecordFormNamed(RecordFormName(form)), form);
    }
}

TEST(RecordRow, FieldsAreQuotedOnlyWhereNeeded) {
    // The form's own separator decides: "1,5" needs quotes where the comma separates fields and
    // none where the semicolon does. A quote or a line break needs them in both forms, with inner
    // quotes doubled, and an empty text stays empty.
    const struct {
        const char* text;
        const char* international;
        const char* german;
    } cases[] = {
        {"x1 (px)", "x1 (px)", "x1 (px)"},
        {"1,5", "\"1,5\"", "1,5"},
        {"a;b", "a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string international, german;
        AppendRecordField(international, c.text, TRecordForm::International);
        AppendRecordField(german, c.text, TRecordForm::German);
        EXPECT_EQ(international, c.international) << c.text;
        EXPECT_EQ(german, c.german) << c.text;
    }
}

TEST(RecordRow, DefaultSceneFirstRowsInEachForm) {
    const struct {
        TRecordForm form;
        char separator;
        const char* header;
        const char* row0;
        const char* collision;
    } cases[] = {
        {TRecordForm::International, ',',
         "tick,t (s),x1 (px),y1 (px),vx1 (px/tick),vy1 (px/tick),r1 (px),m1 (MU),"
         "px1 (MU*px/tick),py1 (MU*px/tick),E1 (MU*px^2/tick^2),x2 (px),y2 (px),vx2 (px/tick),"
         "vy2 (px/tick),r2 (px),m2 (MU),px2 (MU*px/tick),py2 (MU*px/tick),"
         "E2 (MU*px^2/tick^2),px total (MU*px/tick),py total (MU*px/tick),"
         "E total (MU*px^2/tick^2),events",
         "0,0,100,210,8,0,22,1.33099997,10.6479998,0,42.5919991,400,190,-8,0,16,0.512000024,"
         "-4.09600019,0,16.3840008,6.55199957,0,58.9759998,",
         "collision"},
        {TRecordForm::German, ';',
         "\xEF\xBB\xBFTick;t (s);x1 (px);y1 (px);vx1 (px/Tick);vy1 (px/Tick);r1 (px);m1 (ME);"
         "px1 (ME\xC2\xB7px/Tick);py1 (ME\xC2\xB7px/Tick);E1 (ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
         "x2 (px);y2 (px);vx2 (px/Tick);vy2 (px/Tick);r2 (px);m2 (ME);px2 (ME\xC2\xB7px/Tick);"
         "py2 (ME\xC2\xB7px/Tick);E2 (ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
         "px gesamt (ME\xC2\xB7px/Tick);py gesamt (ME\xC2\xB7px/Tick);"
         "E gesamt (ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);Ereignisse",
         "0;0;100;210;8;0;22;1,33099997;10,6479998;0;42,5919991;400;190;-8;0;16;0,512000024;"
         "-4,09600019;0;16,3840008;6,55199957;0;58,9759998;",
         "Sto\xC3\x9F"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(Record(kDefault1, kDefault2, 17, c.form));
        // The header, row 0 and 17 ticks make 19 lines, so tick t is at lines[t + 1].
        ASSERT_EQ(lines.size(), 19u);
        EXPECT_EQ(lines[0], c.header);
        EXPECT_EQ(Fields(lines[0], c.separator).size(), kColumns);
        EXPECT_EQ(lines[1], c.row0);
        const std::vector<std::string> tick1 = Fields(lines[2], c.separator);
        ASSERT_EQ(tick1.size(), kColumns);
        EXPECT_EQ(WithPoint(tick1[1]), "0.05");
        EXPECT_EQ(tick1[2], "108");
        // Tick 17 is the first contact: 100 + 17 * 8 = 236 and 400 - 17 * 8 = 264, at 17 * 0.05 =
        // 0.85 s.
        const std::vector<std::string> contact = Fields(lines[18], c.separator);
        ASSERT_EQ(contact.size(), kColumns);
        EXPECT_EQ(contact[0], "17");
        EXPECT_EQ(WithPoint(contact[1]), "0.85");
        EXPECT_EQ(contact[2], "236");
        EXPECT_EQ(contact[11], "264");
        EXPECT_EQ(contact[23], c.collision);
        // The collision keeps the momentum and the energy to about a millionth, and each
        // total is the sum of the balls' shares.
        const auto number = [&](std::size_t i) {
            return std::strtod(WithPoint(contact[i]).c_str(), nullptr);
        };
        // The totals before the contact: 1.331 * 8 - 0.512 * 8 = 6.552 for px, and 42.592 + 16.384
        // = 58.976 for the energy.
        EXPECT_NEAR(number(20), 6.552, 1e-5);
        EXPECT_NEAR(number(22), 58.976, 1e-4);
        EXPECT_NEAR(number(8) + number(17), number(20), 1e-6);
        EXPECT_NEAR(number(10) + number(19), number(22), 1e-6);
    }
}

// Every state value of a record reads back as the float the core held, the masses,
// momenta and energies as the core's to nine digits, no number has an exponent, and the
// events name what the core said of each tick.
TEST(RecordRow, ReadsBackFloatForFloatInEachForm) {
    for (const auto& [form, separator, wall, collision] :
         {std::tuple{TRecordForm::International, ',', "wall", "collision"},
          std::tuple{TRecordForm::German, ';', "Wand", "Sto\xC3\x9F"}}) {
        std::vector<BallState> states;
        const std::vector<std::string> lines =
            Lines(Record({0, 477, 20, -20, 100}, {521, 0, -17, 13, 1}, 600, form, &states));
        ASSERT_EQ(lines.size(), 602u);
        bool walls = false, collisions = false;
        // Starts at tick 1 because `states` has no entry for row 0.
        for (std::size_t tick = 1; tick < lines.size() - 1; ++tick) {
            const std::vector<std::string> fields = Fields(lines[tick + 1], separator);
            ASSERT_EQ(fields.size(), kColumns) << lines[tick + 1];
            EXPECT_EQ(fields[0], std::to_string(tick));
            for (std::size_t i = 1; i + 1 < kColumns; ++i) {
                // Besides an exponent, this rules out any text for an infinity or a NaN.
                EXPECT_EQ(fields[i].find_first_not_of("-0123456789.,"), std::string::npos)
                    << fields[i];
                // The split at commas has already taken them out of international fields; for the
                // German form this demands that no decimal point is left.
                EXPECT_EQ(fields[i].find(separator == ',' ? ',' : '.'), std::string::npos)
                    << fields[i];
            }
            for (int ball = 0; ball < 2; ++ball) {
                const BallState& held = states[2 * (tick - 1) + static_cast<std::size_t>(ball)];
                const float expected[] = {held.xpos, held.ypos, held.vx, held.vy, held.radius};
                for (int i = 0; i < 5; ++i) {
                    const std::string text =
                        WithPoint(fields[static_cast<std::size_t>(2 + 9 * ball + i)]);
                    float read = 0;
                    std::istringstream(text) >> read;
                    // The sign bit is masked here and checked on the text in the next line, so a
                    // -0 must be written with its minus, whatever the stream makes of "-0".
                    EXPECT_EQ(BitsOf(read) & 0x7FFFFFFF, BitsOf(expected[i]) & 0x7FFFFFFF) << text;
                    EXPECT_EQ(text[0] == '-', std::signbit(expected[i])) << text;
                }
                // Mass, momentum and energy are computed anew from the state held after the tick,
                // the same state the row was written from.
                TBall core;
                Set(core, held);
                const TBallTerms terms = BallTerms(core);
                const long double shares[] = {terms.mass, terms.px, terms.py, terms.energy};
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(WithPoint(fields[static_cast<std::size_t>(7 + 9 * ball + i)]),
                              NineDigits(shares[i]));
                }
            }
            // Searched as a part of the field, since one tick can have several events.
            walls = walls || fields[23].find(wall) != std::string::npos;
            collisions = collisions || fields[23].find(collision) != std::string::npos;
        }
        // Guards the run itself: the start values must lead to both kinds of event within the 600
        // ticks.
        EXPECT_TRUE(walls);
        EXPECT_TRUE(collisions);
    }
}

// The writer that converts only what changed writes the same bytes as the plain rows.
std::string WriterRecord(const BallState& one, const BallState& two, int ticks, TRecordForm form) {
    TBall a, b;
    Set(a, one);
    Set(b, two);
    // One writer serves the whole run, as it can skip unchanged values only by what it keeps from
    // earlier rows. The steps otherwise match Record one for one, so any difference in the bytes
    // comes from the writer.
    TRecordRowWriter writer(form);
    std::string record(RecordHeader(form));
    writer.Append(record, 0, a, b, {});
    for (int tick = 1; tick <= ticks; ++tick) {
        TTickEvents events;
        events.wall1 = a.Move(kFieldWidth, kFieldHeight);
        events.wall2 = b.Move(kFieldWidth, kFieldHeight);
        events.collision = Collide(a, b);
        writer.Append(record, static_cast<std::uint64_t>(tick), a, b, events);
    }
    return record;
}

// One hash per form over 2000 ticks of the default scene, the same on every target.
TEST(RecordRow, GoldenRecordOfTheDefaultSceneInEachForm) {
    for (const auto& [form, pinned] : {std::pair{TRecordForm::International, 0x5E3CE9B6B53FB384ULL},
                                       std::pair{TRecordForm::German, 0x9352B11A51A4B1ECULL}}) {
        const std::string record = Record(kDefault1, kDefault2, 2000, form);
        EXPECT_EQ(WriterRecord(kDefault1, kDefault2, 2000, form), record);
        // Balls at rest outside the limits: velocities of -0, totals of -0.
        EXPECT_EQ(WriterRecord({0, 0, 0, 0, 30}, {521, 477, 0, 0, 40}, 3, form),
                  Record({0, 0, 0, 0, 30}, {521, 477, 0, 0, 40}, 3, form));
        // The search begins after the header, whose column names contain both letters. The event
        // words must contain neither, or this check would fail on them.
        EXPECT_EQ(record.find_first_of("eE", RecordHeader(form).size()), std::string::npos);
        std::uint64_t hash = 0xCBF29CE484222325ULL;  // FNV-1a over the file's bytes
        for (const char byte : record) {
            // The cast keeps the hash the same on every target: where char is signed, a byte above
            // 0x7F, as in the German "Stoß", would be sign-extended and change the upper bits as
            // well.
            hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
        }
        // Printed before the comparison, so that the log shows size and hash even when they match
        // the pinned run.
        std::printf("[ record   ] %s: %zu bytes, hash %016" PRIx64 "\n",
                    std::string(RecordFormName(form)).c_str(), record.size(), hash);
        EXPECT_EQ(hash, pinned) << std::hex << hash;
    }
}

}  // namespace
