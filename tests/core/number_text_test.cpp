// The record's numbers: the shortest float decimals and nine digits of the masses, momenta
// and energies, all positional, against the standard library's and glibc's own conversions
// where the target has them, and the time of a tick.

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ball_state.h"
#include "core/float_bits.h"
#include "core/number_text.h"
#include "core/record_row.h"

namespace {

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

TEST(NumberText, ShortestFloatCases) {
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
        {1.0e-4f, "0.0001"},
        {0.001f, "0.001"},
        {1.5e6f, "1500000"},
        {-2.9973523e-07f, "-0.00000029973523"},  // the noise of a head-on collision
        {1.2e-7f, "0.00000012"},
        {3.0e10f, "30000001024"},   // a whole float: its own digits
        {16777216.0f, "16777216"},  // 2^24: the spacing below it is half that above
        {33554430.0f, "33554430"},
        {670969536.0f, "670969536"},
        {FLT_MAX, "340282346638528859811704183484516925440"},
        {FLT_MIN, "0.000000000000000000000000000000000000011754944"},
        {FloatOfBits(1), "0.000000000000000000000000000000000000000000001"},  // the smallest
        {FloatOfBits(0x007FFFFF), "0.000000000000000000000000000000000000011754942"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shortest(c.value), c.text) << std::hexfloat << c.value;
    }
}

// Against the standard library's own positional shortest form where it has one for float
// (libstdc++: Linux, arm64, MinGW), else checked to read back as the same float and to hold
// no exponent.
TEST(NumberText, ShortestFloatAgreesWithTheStandardLibrary) {
    std::mt19937 random(27);
    std::vector<float> values;
    for (int i = 0; i < 20000; ++i) {
        const float value = FloatOfBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    // The record's own range: positions, velocities and radii near the grid of integers, and
    // the noise left where a velocity should be zero.
    for (int i = -40000; i <= 40000; ++i) {
        values.push_back(static_cast<float>(i) / 64.0f + 1e-3f * static_cast<float>(i % 7));
        values.push_back(static_cast<float>(i) * 1.0e-11f);
    }
    int failures = 0;
    for (const float value : values) {
        const std::string text = Shortest(value);
#if defined(__GLIBCXX__)
        char expected[128];
        const auto end =
            std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed)
                .ptr;
        const bool good = text == std::string(expected, end);
#else
        const bool good = BitsOf(std::strtof(text.c_str(), nullptr)) == BitsOf(value) &&
                          text.find_first_of("eE") == std::string::npos;
#endif
        if (!good && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " written as " << text;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberText, NineDigitsCases) {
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
        {1234567895.0L, "1234567900"},
        {999999999.5L, "1000000000"},  // rounds up to the next power of ten
        {0.0001L, "0.0001"},
        {0.00001L, "0.00001"},
        {-2.9973523e-07L, "-0.00000029973523"},
        {123456.789012L, "123456.789"},
        {1e30L, "1000000000000000000000000000000"},
        {1e-20L / 3, "0.00000000000000000000333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NineDigits(c.value), c.text);
    }
}

#if defined(__GLIBC__)
// glibc's printf converts long double exactly, as the record's routine does on every target:
// its nine digits ("%.8Le") are the record's, set in place.
std::string Positional(const char* scientific) {
    std::string text(scientific);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
               digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    return out;
}

TEST(NumberText, NineDigitsAgreeWithGlibcPrintf) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<float> speed(-30, 30);
    std::uniform_int_distribution<int> radius(1, 100);
    std::vector<long double> values = {LDBL_MIN, LDBL_TRUE_MIN, 1e300L, 7e-300L};
    for (int i = 0; i < 20000; ++i) {
        TBall one, two;
        Set(one, {0, 0, speed(random), speed(random), static_cast<float>(radius(random))});
        Set(two, {0, 0, speed(random), speed(random), static_cast<float>(radius(random))});
        const TRunTotals totals = RunTotals(one, two);
        const TBallTerms terms = BallTerms(one);
        values.insert(values.end(), {totals.px, totals.py, totals.energy, terms.mass});
        const double wide = std::ldexp(static_cast<double>(random() >> 11), -40);
        values.push_back(static_cast<long double>(wide) / 7);
        values.push_back(static_cast<long double>(wide) * 1e-9L);
    }
    int failures = 0;
    for (const long double value : values) {
        char scientific[64];
        std::snprintf(scientific, sizeof scientific, "%.8Le", value);
        const std::string expected = Positional(scientific);
        const std::string text = NineDigits(value);
        if (text != expected && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " written as " << text << ", printf "
                          << scientific;
        }
    }
    EXPECT_EQ(failures, 0);
}
#endif

TEST(NumberText, TickTime) {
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

}  // namespace
