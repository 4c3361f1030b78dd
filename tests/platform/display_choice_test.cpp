// The display check's decisions, without a display: the window systems Qt will try, and the
// words for what an X display came to. Also the other checks of outside input made before Qt
// starts: QT_SCALE_FACTOR and the text that messages repeat.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display_choice.h"
#include "platform/echo_text.h"
#include "platform/scale_factor.h"

namespace {

using Platforms = std::vector<std::string>;

}  // namespace

TEST(PlatformsToTry, FollowTheArgumentThenTheVariableThenTheSessionInQtsOrder) {
    struct Case {
        TDisplayEnvironment environment;
        Platforms platforms;
    };
    const Case cases[] = {
        {{}, {"xcb"}},
        {{.sessionType = "x11"}, {"xcb"}},
        {{.sessionType = "wayland"}, {"wayland", "xcb"}},
        {{.sessionType = "wayland", .currentDesktop = "ubuntu:GNOME"}, {"xcb"}},
        {{.sessionType = "wayland", .sessionDesktop = "gnome"}, {"xcb"}},
        {{.sessionType = "wayland", .currentDesktop = "KDE"}, {"wayland", "xcb"}},
        {{.qtQpaPlatform = "offscreen", .sessionType = "wayland"}, {"offscreen"}},
        {{.qtQpaPlatform = "wayland;xcb"}, {"wayland", "xcb"}},
        {{.qtQpaPlatform = "xcb:nograb;;wayland-egl"}, {"xcb", "wayland-egl"}},
        {{.platformArgument = "wayland", .qtQpaPlatform = "xcb"}, {"wayland"}},
        {{.platformArgument = "vnc:size=800x600"}, {"vnc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformsToTry(c.environment), c.platforms)
            << "-platform '" << c.environment.platformArgument << "' QT_QPA_PLATFORM '"
            << c.environment.qtQpaPlatform << "' session '" << c.environment.sessionType << "'";
    }
}

TEST(XDisplayProblem, NamesTheCauseOrNothingWhenTheDisplayWorksOrCouldNotBeChecked) {
    using Kind = TXOutcome::Kind;
    // Plain fields, the outcome built from them: g++ 12 at -O3 warns falsely (-Wmaybe-
    // uninitialized) about a string member left to its default in a designated initializer.
    struct Case {
        Kind kind;
        bool badName;
        const char* said;
        int depth;
        bool paintable;
        const char* problem;  // nullptr: none
    };
    const Case cases[] = {
        {Kind::Opened, false, "", 24, true, nullptr},
        {Kind::NotChecked, false, "", 0, false, nullptr},  // Qt tries and says what fails
        {Kind::NoAnswer, false, "", 0, false, "the X display :5 does not answer"},
        {Kind::Failed, true, "", 0, false, ":5 names no X display"},
        {Kind::Failed, false, "No protocol specified", 0, false,
         "the X display :5 refused the connection (No protocol specified)"},
        {Kind::Failed, false, "", 0, false, "the X display :5 cannot be opened"},
        {Kind::Opened, false, "", 8, false,
         "the X display :5 has a screen 8 bits deep, on which Qt cannot paint (it needs true "
         "colour of 15 bits or more)"},
    };
    for (const Case& c : cases) {
        TXOutcome outcome;
        outcome.kind = c.kind;
        outcome.badName = c.badName;
        outcome.said = c.said;
        outcome.depth = c.depth;
        outcome.paintable = c.paintable;
        const std::optional<std::string> expected =
            c.problem != nullptr ? std::optional<std::string>(c.problem) : std::nullopt;
        EXPECT_EQ(XDisplayProblem(":5", outcome), expected) << "kind " << static_cast<int>(c.kind);
    }
}

TEST(ScaleFactorProblem, RefusesWhatQtCannotUseAndNamesTheValue) {
    for (const char* usable : {"1", "1.1", "0.5", " 2 ", "+1.5", "3e0", "", "  "}) {
        EXPECT_EQ(ScaleFactorProblem(usable), std::nullopt) << '"' << usable << '"';
    }
    const std::string positive =
        " is no scale factor Qt can use: give a positive number such as 1.5";
    const std::string word = " is not a number: give a scale factor such as 1.5";
    const struct {
        const char* value;
        std::string problem;
    } cases[] = {
        {"0", "QT_SCALE_FACTOR=0" + positive},
        {"-0", "QT_SCALE_FACTOR=-0" + positive},
        {"-1", "QT_SCALE_FACTOR=-1" + positive},
        {"nan", "QT_SCALE_FACTOR=nan" + positive},
        {"inf", "QT_SCALE_FACTOR=inf" + positive},
        {"1e999", "QT_SCALE_FACTOR=1e999 is out of range: give a scale factor such as 1.5"},
        {"1.5x", "QT_SCALE_FACTOR=1.5x" + word},
        {"1,5", "QT_SCALE_FACTOR=1,5" + word},
        {"+-1", "QT_SCALE_FACTOR=+-1" + word},
        {"\x1b[2J", "QT_SCALE_FACTOR=\\e[2J" + word},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleFactorProblem(c.value), c.problem) << '"' << c.value << '"';
    }
}

TEST(EchoText, EscapesControlsAndBrokenUtf8AndCutsLongValues) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"100,210", "100,210"},
        {"B\xC3\xA4lle \xE2\x88\x92"
         "1",
         "B\xC3\xA4lle \xE2\x88\x92"
         "1"},  // UTF-8 stays
        {"1\x1b[31m", "1\\e[31m"},
        {"a\rb\nc\td", "a\\rb\\nc\\td"},
        {std::string("\x00\x07\x7f", 3), "\\x00\\x07\\x7F"},
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},                     // C1 CSI
        {"\xFF\xC3", "\\xFF\\xC3"},           // not UTF-8, and cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {std::string(60, '9'), std::string(60, '9')},
        {std::string(61, '9'), std::string(60, '9') + "\u2026"},
        {std::string(59, '9') + "\x1b\x1b", std::string(59, '9') + "\\e\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EchoText(c.text), c.shown);
    }
    EXPECT_EQ(EscapeControls(std::string(100, 'x') + "\r"), std::string(100, 'x') + "\\r");
}
