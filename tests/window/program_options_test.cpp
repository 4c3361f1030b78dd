// The start values a desktop shortcut gives on the command line, in the window.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/command_line.h"
#include "window/program_options.h"
#include "window_test_support.h"

namespace {

// What the program's options read from `arguments` (after the program's name), which the
// command line itself takes, say is wrong with them.
std::optional<std::string> ReadArguments(const std::vector<std::string>& arguments,
                                         TProgramOptions& options) {
    TCommandLine commandLine("simulationsfeld", "1", "");
    DefineProgramOptions(commandLine);
    std::vector<std::string> all{"simulationsfeld"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(commandLine.Parse(all), std::nullopt);
    return ReadProgramOptions(commandLine, options);
}

}  // namespace

// Both ends of every range are taken, and each ball's five values go into its own spin edits.
TEST_F(SimulationWindow, StartValuesFromTheCommandLineFillEachBallsSpinEdits) {
    TCommandLine commandLine("simulationsfeld", "1", "");
    DefineProgramOptions(commandLine);
    ASSERT_EQ(commandLine.Parse(
                  {"simulationsfeld", "--ball1", "0,0,-20,-20,1", "--ball2", "521,477,20,20,100"}),
              std::nullopt);
    TProgramOptions options;
    ASSERT_EQ(ReadProgramOptions(commandLine, options), std::nullopt);
    ApplyStartValues(*form, options);
    std::vector<std::string> shown;
    for (const TSpinEdit* spinEdit : SpinEdits(*form)) {
        shown.push_back(spinEdit->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "-20", "-20", "1", "521", "477", "20",
                                               "20", "100"}));
}

// The command line holds each value to the range of the spin edit it goes into, read here
// from the built window: both ends are taken, one beyond either end is refused with that range.
TEST_F(SimulationWindow, EachStartValueIsHeldToItsSpinEditsRange) {
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        const std::array<TSpinEdit*, 5> spinEdits = form->StartValueSpinEdits(ball);
        TStartValues defaults{};
        for (std::size_t i = 0; i < spinEdits.size(); ++i) {
            defaults[i] = spinEdits[i]->Value();
        }
        for (std::size_t i = 0; i < spinEdits.size(); ++i) {
            const int minValue = spinEdits[i]->MinValue();
            const int maxValue = spinEdits[i]->MaxValue();
            const std::string range = std::to_string(minValue) + ".." + std::to_string(maxValue);
            SCOPED_TRACE(spinEdits[i]->AccessibleName());
            const std::pair<int, bool> cases[] = {
                {minValue, true}, {maxValue, true}, {minValue - 1, false}, {maxValue + 1, false}};
            for (const auto& [value, accepted] : cases) {
                TStartValues given = defaults;
                given[i] = value;
                std::string text;
                for (const int v : given) {
                    if (!text.empty()) {
                        text += ',';
                    }
                    text += std::to_string(v);
                }
                TStartValues read{};
                const std::optional<std::string> error = ParseStartValues(ball, text, read);
                if (accepted) {
                    EXPECT_EQ(error, std::nullopt) << text;
                    EXPECT_EQ(read, given);
                } else {
                    ASSERT_TRUE(error.has_value()) << text;
                    // Built from std::string on the left: g++ 12 warns falsely of overlapping
                    // copies where a literal is put in front of a temporary string.
                    const std::string value_text = std::to_string(value);
                    const std::string option = std::string("--ball") + std::to_string(ball);
                    EXPECT_TRUE(
                        error->ends_with(std::string(" ") + value_text + " is outside " + range))
                        << *error;
                    EXPECT_TRUE(error->starts_with(option + ": ")) << *error;
                }
            }
        }
    }
}

// --record-form names the record's form; without it none is chosen here (the program's
// language decides), and any other name is refused with the names there are.
TEST(ProgramOptions, RecordForm) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<TRecordForm> form;
        std::optional<std::string> error;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--record-form", "de"}, TRecordForm::German, std::nullopt},
        {{"--record-form=international"}, TRecordForm::International, std::nullopt},
        {{"--record-form", "DE"},
         std::nullopt,
         "--record-form: \"DE\" is not a record form: de or international"},
        {{"--record-form", "xls\n"},
         std::nullopt,
         "--record-form: \"xls\\n\" is not a record form: de or international"},
    };
    for (const auto& c : cases) {
        TProgramOptions options;
        EXPECT_EQ(ReadArguments(c.arguments, options), c.error);
        EXPECT_EQ(options.recordForm, c.form);
    }
}

// --slow takes a whole factor from 1 to 20, read as a start value is; anything else is its
// one line.
TEST(ProgramOptions, SlowMotion) {
    const struct {
        std::vector<std::string> arguments;
        int factor;
        std::optional<std::string> error;
    } cases[] = {
        {{}, 1, std::nullopt},
        {{"--slow", "1"}, 1, std::nullopt},
        {{"--slow=4"}, 4, std::nullopt},
        {{"--slow", " 20 "}, 20, std::nullopt},
        {{"--slow", "0"}, 1, "--slow: 0 is outside 1..20"},
        {{"--slow", "21"}, 1, "--slow: 21 is outside 1..20"},
        {{"--slow", "-4"}, 1, "--slow: -4 is outside 1..20"},
        {{"--slow", "99999999999"}, 1, "--slow: 99999999999 is outside 1..20"},
        {{"--slow", "2.5"}, 1, "--slow: \"2.5\" is not an integer in 1..20"},
        {{"--slow", ""}, 1, "--slow: \"\" is not an integer in 1..20"},
    };
    for (const auto& c : cases) {
        TProgramOptions options;
        EXPECT_EQ(ReadArguments(c.arguments, options), c.error);
        EXPECT_EQ(options.slowMotion, c.factor);
    }
}
