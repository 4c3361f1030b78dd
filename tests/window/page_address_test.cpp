// The page's address: its query read with the command line's values and rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window/page_address.h"

namespace {

constexpr TStartValues kScene1{100, 200, 10, 0, 30};
constexpr TStartValues kScene2{450, 200, -10, 0, 30};

}  // namespace

TEST(PageAddress, PercentEscapesAndPlusesAreDecoded) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"100%2C200", "100,200"}, {"%2c", ","},   {"%2B10", "+10"}, {"a+b", "a b"},
        {"%C3%BCber", "über"},    {"%0A", "\n"},  {"%zz", "%zz"},   {"%2", "%2"},
        {"50%", "50%"},           {"%%41", "%A"}, {"", ""},         {"%2f%2F", "//"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentDecoded(c.text), c.decoded) << c.text;
    }
}

// Each query with what the page makes of it. A wrong value is the command line's message, and
// then no start value and no start are taken, only the record.
TEST(PageAddress, TheQueryGivesTheSceneAndTheRecord) {
    const struct {
        const char* query;
        std::optional<TStartValues> ball1, ball2;
        bool start, record;
        std::optional<std::string> error;
    } cases[] = {
        {"", {}, {}, false, false, {}},
        {"?", {}, {}, false, false, {}},
        {"?ball1=100,200,10,0,30&ball2=450,200,-10,0,30&start", kScene1, kScene2, true, false, {}},
        {"ball1=100%2C200%2C10%2C0%2C30&record", kScene1, {}, false, true, {}},
        {"?ball2=450,200,-10,0,30&start=0&record=no", {}, kScene2, true, true, {}},
        // A plus is a space, which the values' reading trims; an empty parameter is nothing.
        {"?&ball1=100,+200,10,+0,30&&start&", kScene1, {}, true, false, {}},
        // Unknown names, and names in another case, are ignored, a name is decoded too; of a
        // ball given twice the last counts.
        {"?lang=de&Ball1=1,2,3&START&%62all2=450,200,-10,0,30", {}, kScene2, false, false, {}},
        {"?ball1=1,2,3,4,5&ball1=100,200,10,0,30", kScene1, {}, false, false, {}},
        {"?ball1=900,200,10,0,30&start&record",
         {},
         {},
         false,
         true,
         "--ball1: x 900 is outside 0..521"},
        {"?ball2=1,2,3&ball1=100,200,10,0,30&start",
         {},
         {},
         false,
         false,
         "--ball2: \"1,2,3\" is not five integers X,Y,VX,VY,R (x 0..521, y 0..477, vx -20..20, "
         "vy -20..20, r 1..100)"},
        // Ball 1 is read first, wherever the query has it.
        {"?ball2=1,2,3&ball1=900,200,10,0,30",
         {},
         {},
         false,
         false,
         "--ball1: x 900 is outside 0..521"},
        {"?ball1&start",
         {},
         {},
         false,
         false,
         "--ball1: \"\" is not five integers X,Y,VX,VY,R (x 0..521, y 0..477, vx -20..20, "
         "vy -20..20, r 1..100)"},
        // A decoded control character is shown escaped.
        {"?ball1=%0A,200,10,0,30",
         {},
         {},
         false,
         false,
         "--ball1: x \"\\n\" is not an integer in 0..521"},
        {"?ball2=450,200,-10,0,101", {}, {}, false, false, "--ball2: r 101 is outside 1..100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        TPageOptions options;
        EXPECT_EQ(ReadPageOptions(c.query, options), c.error);
        EXPECT_EQ(options.ball1, c.ball1);
        EXPECT_EQ(options.ball2, c.ball2);
        EXPECT_EQ(options.start, c.start);
        EXPECT_EQ(options.record, c.record);
    }
}

// record-form names the record's form as --record-form does; a wrong name is its message, and
// then no scene is taken, as for a wrong ball.
TEST(PageAddress, TheQueryGivesTheRecordsForm) {
    const struct {
        const char* query;
        std::optional<TRecordForm> form;
        bool scene;
        std::optional<std::string> error;
    } cases[] = {
        {"?record&start", std::nullopt, true, {}},
        {"?record&record-form=de&start", TRecordForm::German, true, {}},
        {"?record-form=international&record&start", TRecordForm::International, true, {}},
        {"?record&record-form=de&record-form=international&start",
         TRecordForm::International,
         true,
         {}},
        {"?record&record-form=excel&start", std::nullopt, false,
         "--record-form: \"excel\" is not a record form: de or international"},
        // The balls' message comes first.
        {"?record-form=excel&ball1=900,200,10,0,30", std::nullopt, false,
         "--ball1: x 900 is outside 0..521"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        TPageOptions options;
        EXPECT_EQ(ReadPageOptions(c.query, options), c.error);
        EXPECT_EQ(options.recordForm, c.form);
        EXPECT_EQ(options.start, c.scene);
    }
}

// slow=N is read as --slow N is; a wrong factor is its message, and then neither the scene nor
// the factor is taken.
TEST(PageAddress, TheQueryGivesTheSlowMotion) {
    const struct {
        const char* query;
        int factor;
        bool scene;
        std::optional<std::string> error;
    } cases[] = {
        {"?start", 1, true, {}},
        {"?slow=4&start", 4, true, {}},
        {"?slow=20&slow=3&start", 3, true, {}},
        {"?slow=0&start", 1, false, "--slow: 0 is outside 1..20"},
        {"?slow&start", 1, false, "--slow: \"\" is not an integer in 1..20"},
        {"?slow=fast&start", 1, false, "--slow: \"fast\" is not an integer in 1..20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        TPageOptions options;
        EXPECT_EQ(ReadPageOptions(c.query, options), c.error);
        EXPECT_EQ(options.slowMotion, c.factor);
        EXPECT_EQ(options.start, c.scene);
    }
}
