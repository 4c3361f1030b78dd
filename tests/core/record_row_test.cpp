// The record's text: the shortest float decimals, nine digits of the totals, the time, the
// events, and a whole run pinned by its hash on every target.

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ball_state.h"
#include "core/collision.h"
#include "core/float_bits.h"
#include "core/record_row.h"

namespace {

constexpr int kFieldWidth = 560, kFieldHeight = 465;

std::string Shortest(float value) {
    std::string out;
    AppendShortestFloat(out, value);
    return out;
}

std::string NineDigits(long double value) {
    std::string out;
    AppendNineDigits(out, value);
    return out;
}

TEST(RecordRow, ShortestFloatCases) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-8.0f, "-8"},
        {236.0f, "236"},
        {0.1f, "0.1"},
        {2.1135f, "2.1135"},
        {1.331f, "1.331"},
        {1.0e-4f, "1e-04"},   // scientific where it is shorter
        {0.001f, "0.001"},    // fixed on a tie of lengths
        {1.5e6f, "1500000"},  // fixed, as long as the scientific form
        {3.0e10f, "3e+10"},
        {1.2e-7f, "1.2e-07"},
        {16777216.0f, "16777216"},  // 2^24: the spacing below it is half that above
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {FloatOfBits(1), "1e-45"},  // the smallest subnormal
        {FloatOfBits(0x007FFFFF), "1.1754942e-38"},
        {33554430.0f, "33554430"},
        {670969536.0f, "670969536"},  // fixed: the float's own digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shortest(c.value), c.text) << std::hexfloat << c.value;
    }
}

// Against the standard library's own shortest form where it has one for float (libstdc++:
// Linux, arm64, MinGW), else checked to read back as the same float.
TEST(RecordRow, ShortestFloatAgreesWithTheStandardLibrary) {
    std::mt19937 random(27);
    std::vector<float> values;
    for (int i = 0; i < 20000; ++i) {
        const float value = FloatOfBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    // The record's own range: positions, velocities and radii near the grid of integers.
    for (int i = -40000; i <= 40000; ++i) {
        values.push_back(static_cast<float>(i) / 64.0f + 1e-3f * static_cast<float>(i % 7));
    }
    int failures = 0;
    for (const float value : values) {
        const std::string text = Shortest(value);
#if defined(__GLIBCXX__)
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        const bool good = text == std::string(expected, end);
#else
        const bool good = BitsOf(std::strtof(text.c_str(), nullptr)) == BitsOf(value);
#endif
        if (!good && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " written as " << text;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(RecordRow, NineDigitsCases) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0.0L, "0"},
        {-0.0L, "-0"},
        {10.648L, "10.648"},
        {1.0L / 3, "0.333333333"},
        {-2.0L / 3, "-0.666666667"},
        {0.5L, "0.5"},
        {123456789.5L, "123456790"},  // a half to the even neighbour
        {123456788.5L, "123456788"},
        {1234567895.0L, "1.2345679e+09"},
        {999999999.5L, "1e+09"},  // rounds up to the next power of ten
        {0.0001L, "0.0001"},
        {0.00001L, "1e-05"},
        {123456.789012L, "123456.789"},
        {1e300L, "1e+300"},
        {LDBL_MIN, nullptr},  // checked below against the C library where it is exact
    };
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            EXPECT_EQ(NineDigits(c.value), c.text);
        }
    }
}

#if defined(__GLIBC__)
// glibc's printf converts long double exactly, as the record's routine does on every target.
TEST(RecordRow, NineDigitsAgreeWithGlibcPrintf) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<float> speed(-30, 30);
    std::uniform_int_distribution<int> radius(1, 100);
    std::vector<long double> values = {LDBL_MIN, LDBL_MAX, LDBL_TRUE_MIN};
    for (int i = 0; i < 20000; ++i) {
        TBall one, two;
        Set(one, {0, 0, speed(random), speed(random), static_cast<float>(radius(random))});
        Set(two, {0, 0, speed(random), speed(random), static_cast<float>(radius(random))});
        const TRunTotals totals = RunTotals(one, two);
        values.insert(values.end(), {totals.px, totals.py, totals.energy});
        const double wide = std::ldexp(static_cast<double>(random() >> 11), -40);
        values.push_back(static_cast<long double>(wide) / 7);
    }
    int failures = 0;
    for (const long double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.9Lg", value);
        const std::string text = NineDigits(value);
        if (text != expected && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " written as " << text << ", printf "
                          << expected;
        }
    }
    EXPECT_EQ(failures, 0);
}
#endif

TEST(RecordRow, TickTime) {
    const struct {
        std::uint64_t tick;
        const char* text;
    } cases[] = {{0, "0"},  {1, "0.05"},   {2, "0.1"},   {3, "0.15"},        {19, "0.95"},
                 {20, "1"}, {402, "20.1"}, {1200, "60"}, {123457, "6172.85"}};
    for (const auto& c : cases) {
        std::string out;
        AppendTickTime(out, c.tick);
        EXPECT_EQ(out, c.text) << c.tick;
    }
}

// The core says which wall reflections and collisions a tick had.
TEST(RecordRow, MoveReportsWallReflections) {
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
        EXPECT_EQ(ball.Move(c.width, kFieldHeight), c.reflected) << c.start;
    }
}

TEST(RecordRow, CollideReportsTheResponse) {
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
                   std::vector<BallState>* states = nullptr) {
    TBall a, b;
    Set(a, one);
    Set(b, two);
    std::string record(RecordHeader());
    AppendRecordRow(record, 0, a, b, {});
    for (int tick = 1; tick <= ticks; ++tick) {
        TTickEvents events;
        events.wall1 = a.Move(kFieldWidth, kFieldHeight);
        events.wall2 = b.Move(kFieldWidth, kFieldHeight);
        events.collision = Collide(a, b);
        AppendRecordRow(record, static_cast<std::uint64_t>(tick), a, b, events);
        if (states != nullptr) {
            states->insert(states->end(), {StateOf(a), StateOf(b)});
        }
    }
    return record;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find("\r\n", begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

constexpr BallState kDefault1{100, 210, 8, 0, 22}, kDefault2{400, 190, -8, 0, 16};

TEST(RecordRow, DefaultSceneFirstRows) {
    const std::vector<std::string> lines = Lines(Record(kDefault1, kDefault2, 17));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "tick,t,x1,y1,vx1,vy1,r1,x2,y2,vx2,vy2,r2,px,py,energy,events");
    EXPECT_EQ(lines[1], "0,0,100,210,8,0,22,400,190,-8,0,16,6.55199957,0,58.9759998,");
    EXPECT_EQ(lines[2], "1,0.05,108,210,8,0,22,392,190,-8,0,16,6.55199957,0,58.9759998,");
    const std::vector<std::string> contact = Fields(lines[18]);
    ASSERT_EQ(contact.size(), 16u);
    EXPECT_EQ(contact[0], "17");
    EXPECT_EQ(contact[1], "0.85");
    EXPECT_EQ(contact[2], "236");
    EXPECT_EQ(contact[7], "264");
    EXPECT_EQ(contact[15], "collision");
    // The collision keeps the momentum and the energy to about a millionth.
    EXPECT_NEAR(std::strtod(contact[12].c_str(), nullptr), 6.552, 1e-5);
    EXPECT_NEAR(std::strtod(contact[14].c_str(), nullptr), 58.976, 1e-4);
}

// Every state value of a record reads back as the float the core held, and the events name
// what the core said of each tick.
TEST(RecordRow, ReadsBackFloatForFloat) {
    std::vector<BallState> states;
    const std::vector<std::string> lines =
        Lines(Record({0, 477, 20, -20, 100}, {521, 0, -17, 13, 1}, 600, &states));
    ASSERT_EQ(lines.size(), 602u);
    bool walls = false, collisions = false;
    for (std::size_t tick = 1; tick < lines.size() - 1; ++tick) {
        const std::vector<std::string> fields = Fields(lines[tick + 1]);
        ASSERT_EQ(fields.size(), 16u) << lines[tick + 1];
        EXPECT_EQ(fields[0], std::to_string(tick));
        for (int ball = 0; ball < 2; ++ball) {
            const BallState& held = states[2 * (tick - 1) + static_cast<std::size_t>(ball)];
            const float expected[] = {held.xpos, held.ypos, held.vx, held.vy, held.radius};
            for (int i = 0; i < 5; ++i) {
                const std::string& text = fields[static_cast<std::size_t>(2 + 5 * ball + i)];
                float read = 0;
                std::istringstream(text) >> read;
                EXPECT_EQ(BitsOf(read) & 0x7FFFFFFF, BitsOf(expected[i]) & 0x7FFFFFFF) << text;
                EXPECT_EQ(text[0] == '-', std::signbit(expected[i])) << text;
            }
        }
        walls = walls || fields[15].find("wall") != std::string::npos;
        collisions = collisions || fields[15].find("collision") != std::string::npos;
    }
    EXPECT_TRUE(walls);
    EXPECT_TRUE(collisions);
}

// The writer that converts only what changed writes the same bytes as the plain rows.
std::string WriterRecord(const BallState& one, const BallState& two, int ticks) {
    TBall a, b;
    Set(a, one);
    Set(b, two);
    TRecordRowWriter writer;
    std::string record(RecordHeader());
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

TEST(RecordRow, GoldenRecordOfTheDefaultScene) {
    const std::string record = Record(kDefault1, kDefault2, 2000);
    EXPECT_EQ(WriterRecord(kDefault1, kDefault2, 2000), record);
    // Balls at rest outside the limits: velocities of -0, totals of -0.
    EXPECT_EQ(WriterRecord({0, 0, 0, 0, 30}, {521, 477, 0, 0, 40}, 3),
              Record({0, 0, 0, 0, 30}, {521, 477, 0, 0, 40}, 3));
    std::uint64_t hash = 0xCBF29CE484222325ULL;  // FNV-1a over the file's bytes
    for (const char byte : record) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
    }
    std::printf("[ record   ] %zu bytes, hash %016" PRIx64 "\n", record.size(), hash);
    EXPECT_EQ(hash, 0x411E0CF99B086DE3ULL) << std::hex << hash;
}

}  // namespace
