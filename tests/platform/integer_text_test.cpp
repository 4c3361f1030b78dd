/*
 * Checks how IntegerRange turns the text of a spin edit into a value, a stepped text or a
 * corrected text. One table puts each text through ValueOf, Stepped in both directions and
 * Committed, and a second test covers TextOf, which starts from a number. Reading reports what the
 * text says, while stepping, committing and TextOf bring the result into the range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/integer_text.h"

namespace {

using platform_detail::IntegerRange;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

}  // namespace

// The rules both backends' spin edits follow, in the range of an x position and at the ends
// of int, where a step or a bound must not wrap.
TEST(IntegerRange, ClampsReadsStepsAndCommitsTheText) {
    const IntegerRange position{0, 521};
    const IntegerRange wholeInt{kIntMin, kIntMax};
    const IntegerRange reversed{10, 5};  // the lower bound wins

    struct Case {
        const char* name;
        IntegerRange range;
        const char* text;
        int value;                          // ValueOf(text)
        // A step reads the text, adds the delta and only then clamps: "900" stepped down gives 899
        // and so 521, not 520. Text without an integer steps from the lower bound.
        std::string stepUp;                 // Stepped(text, 1)
        std::string stepDown;               // Stepped(text, -1)
        // Empty when the text may stay: its value is in range, or it holds no integer. Otherwise
        // it is the clamped value as text.
        std::optional<std::string> commit;  // Committed(text)
    };
    const Case cases[] = {
        {"inside", position, "100", 100, "101", "99", std::nullopt},
        {"at the lower bound", position, "0", 0, "1", "0", std::nullopt},
        {"at the upper bound", position, "521", 521, "521", "520", std::nullopt},
        {"above, not clamped by reading", position, "900", 900, "521", "521", "521"},
        {"below", position, "-5", -5, "0", "0", "0"},
        {"blanks around an integer above", position, " 900 ", 900, "521", "521", "521"},
        {"beyond int", position, "99999999999", kIntMax, "521", "521", "521"},
        {"no integer: MinValue, and it stays", position, "abc", 0, "1", "0", std::nullopt},
        {"empty", position, "", 0, "1", "0", std::nullopt},
        {"the top of int", wholeInt, "2147483647", kIntMax, "2147483647", "2147483646",
         std::nullopt},
        {"the bottom of int", wholeInt, "-2147483648", kIntMin, "-2147483647", "-2147483648",
         std::nullopt},
        {"reversed range", reversed, "7", 7, "10", "10", "10"},
        {"reversed range, no integer", reversed, "x", 10, "10", "10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.range.ValueOf(c.text), c.value);
        EXPECT_EQ(c.range.Stepped(c.text, 1), c.stepUp);
        EXPECT_EQ(c.range.Stepped(c.text, -1), c.stepDown);
        EXPECT_EQ(c.range.Committed(c.text), c.commit);
    }
}

TEST(IntegerRange, TextOfAValueIsClamped) {
    const IntegerRange position{0, 521};
    EXPECT_EQ(position.TextOf(300), "300");
    EXPECT_EQ(position.TextOf(900), "521");
    EXPECT_EQ(position.TextOf(-3), "0");
    // With the bounds reversed each value ends at the lower bound, even 7, which lies between
    // them.
    EXPECT_EQ((IntegerRange{10, 5}).TextOf(7), "10");
}
