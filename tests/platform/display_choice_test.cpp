// The display check's decisions, without a display: the window systems Qt will try, and the
// words for what an X display came to. Also the other checks of outside input made before Qt
// starts: QT_SCALE_FACTOR, the limits on the process and the text that messages repeat.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/display_choice.h"
#include "platform/desktop/resource_limits.h"
#include "platform/desktop/scale_factor.h"
#include "platform/desktop/start_failure.h"
#include "platform/echo_text.h"
#include "platform/translation.h"

namespace {

using Platforms = std::vector<std::string>;

}  // namespace

// The argument wins over the variable and the variable over the session. A value is split at its
// semicolons, an empty entry is dropped and an entry is cut at its colon, so
// "xcb:nograb;;wayland-egl" gives xcb and wayland-egl. A Wayland session gives wayland with xcb to
// fall back on, but xcb alone when either desktop variable names GNOME, be it as one part of
// "ubuntu:GNOME" or as "gnome".
TEST(PlatformsToTry, FollowTheArgumentThenTheVariableThenTheSessionInQtsOrder) {
    struct Case {
        // The rows set members by name and leave the others at their defaults. C++ wants
        // designated initializers in the order of declaration, so reordering the members of
        // TDisplayEnvironment can stop this table from compiling.
        TDisplayEnvironment environment;
        // Compared as a whole vector: the order of the names counts as much as the names.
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

// The kind is weighed first. Failed has three wordings: a bad name, a refusal with the server's
// words in brackets, and a plain one when the server said nothing. Opened is a problem only when
// the screen cannot be painted on.
TEST(XDisplayProblem, NamesTheCauseOrNothingWhenTheDisplayWorksOrCouldNotBeChecked) {
    using Kind = TXOutcome::Kind;
    // Plain fields, the outcome built from them: g++ 12 at -O3 warns falsely (-Wmaybe-
    // uninitialized) about a string member left to its default in a designated initializer.
    struct Case {
        Kind kind;
        bool badName;
        // What the server said, repeated in the message; empty when it gave no reason.
        const char* said;
        // Bits per pixel of the screen, 0 in the rows where no display was opened. The message
        // repeats it: 8 becomes "a screen 8 bits deep".
        int depth;
        // Counts only for an opened display: the NotChecked row has false here too and still
        // expects no problem.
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
        // Made afresh for each row and given all five fields, so nothing carries over from the row
        // before.
        TXOutcome outcome;
        outcome.kind = c.kind;
        outcome.badName = c.badName;
        outcome.said = c.said;
        outcome.depth = c.depth;
        outcome.paintable = c.paintable;
        // A null problem has to become nullopt before a string is built, since a std::string must
        // not be made from a null pointer. The optional is spelled out because a bare const char*
        // and nullopt have no common type for the conditional.
        const std::optional<std::string> expected =
            c.problem != nullptr ? std::optional<std::string>(c.problem) : std::nullopt;
        EXPECT_EQ(XDisplayProblem(":5", outcome), expected) << "kind " << static_cast<int>(c.kind);
    }
}

// A line that holds just a space counts as blank: in " \n \nMaximum number of clients
// reached\nsecond line\n" two lines are skipped, the third is the reason and the fourth is
// dropped. Text with nothing but blank lines gives an empty reason, not an error.
TEST(RefusalReason, IsTheFirstLineOfWhatTheServerSaidWithoutTheBlankLinesAroundIt) {
    struct Case {
        const char* written;
        const char* reason;
    };
    const Case cases[] = {
        {"Authorization required, but no authorization protocol specified\n",
         "Authorization required, but no authorization protocol specified"},
        {"\n\nNo protocol specified\n\n", "No protocol specified"},
        {" \n \nMaximum number of clients reached\nsecond line\n",
         "Maximum number of clients reached"},
        {"no end of line", "no end of line"},
        {"\n \n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // PrintToString writes the line breaks as \n, so a failing input can be read on one line.
        EXPECT_EQ(RefusalReason(c.written), c.reason) << testing::PrintToString(c.written);
    }
}

// An empty display name stands for wayland-0. An absolute one is the path itself and needs no
// runtime folder, while a plain name without that folder is a problem and leaves the path empty.
// At the limit, 101 bytes of folder and slash plus the 6 of "waylan" make 107 and fit; the 7 of
// "wayland" make 108 and do not.
TEST(WaylandSocket, IsTheNameInTheRuntimeFolderAndTooLongWhenItsNullDoesNotFit) {
    // A socket address holds 108 bytes: a path of 107 and its null fit, one of 108 does not.
    const std::string runtime = "/" + std::string(99, 'r');  // 100 bytes, with "/" 101
    const std::string path107 = "/" + std::string(106, 'p');
    const std::string path108 = "/" + std::string(107, 'p');
    // A marker for the table, not the message itself: the full text repeats the row's path, so the
    // loop below builds it.
    const std::string tooLong = "too long";
    struct Case {
        std::string display;
        std::string runtime;
        // Filled in even when it is too long, because the message has to name it.
        std::string path;
        std::string problem;  // empty: none
    };
    const Case cases[] = {
        {"", "/run/user/1000", "/run/user/1000/wayland-0", ""},
        {"wayland-1", "/run/user/1000", "/run/user/1000/wayland-1", ""},
        {"/tmp/w", "", "/tmp/w", ""},
        {"wayland-1", "", "",
         "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find"},
        {"waylan", runtime, runtime + "/waylan", ""},
        {"wayland", runtime, runtime + "/wayland", tooLong},
        {path107, runtime, path107, ""},
        {path108, runtime, path108, tooLong},
    };
    for (const Case& c : cases) {
        const TWaylandSocket socket = WaylandSocket(c.display, c.runtime);
        // The length tells more than the path here, as the long ones are runs of one letter and
        // differ by a single byte.
        SCOPED_TRACE(c.path.size());
        EXPECT_EQ(socket.path, c.path);
        // The expected path goes through EchoText as well: it cuts after 60 characters, so a path
        // of 108 appears as its first 60 and an ellipsis.
        EXPECT_EQ(socket.problem.value_or(""),
                  c.problem == tooLong
                      ? "the Wayland socket path " + EchoText(c.path) + " is too long"
                      : c.problem);
    }
}

// The checks go from the text to the number: is it a number, does it fit a double, is it positive,
// does it lie in the range. Thus 1e999 is "out of range" as a number, while 1e-300 can be held and
// fails only for the window. At 48.5 the longer side is 32737.5 pixels and fits; at 48.6 it is
// 32805 and does not. An empty or blank value is no problem.
TEST(ScaleFactorProblem, RefusesWhatQtCannotDrawTheWindowAtAndNamesTheValueAsGiven) {
    // The window's own size: its longer side, 675, reaches 32767 device pixels at 48.5.
    const TScaleFactorRange range = DrawableScaleFactors(675, 465);
    EXPECT_EQ(range.smallest, 0.5);
    // Equality of doubles holds because the expected value is the same division; 32767 / 675 is
    // about 48.54, which the messages give as 48.5.
    EXPECT_EQ(range.largest, 32767.0 / 675);
    // White space around the number, tabs and line breaks too, is Qt's as well (QByteArray::
    // toDouble): Qt 6.4 draws at 1.5 with "\t1.5\t".
    for (const char* usable :
         {"1", "1.1", "0.5", " 2 ", "\t1.5\t", "\n2\r\n", "+1.5", "3e0", "48.5", "", "  "}) {
        EXPECT_EQ(ScaleFactorProblem(usable, range), std::nullopt) << '"' << usable << '"';
    }
    const std::string positive =
        " is no scale factor Qt can use: give a positive number such as 1.5";
    const std::string word = " is not a number: give a scale factor such as 1.5";
    // Also the ending of the QT_FONT_DPI messages below, so both settings must word this refusal
    // alike.
    const std::string outside =
        " gives a scale factor the window cannot be drawn at: give one from 0.5 to 48.5";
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
        {"\t1.5\tx", "QT_SCALE_FACTOR=\\t1.5\\tx" + word},
        // Positive, and still no window: a pixel rounds away, or the window outgrows X11.
        {"0.49", "QT_SCALE_FACTOR=0.49" + outside},
        {"1e-5", "QT_SCALE_FACTOR=1e-5" + outside},
        {"1e-300", "QT_SCALE_FACTOR=1e-300" + outside},
        {"48.6", "QT_SCALE_FACTOR=48.6" + outside},
        {"100", "QT_SCALE_FACTOR=100" + outside},
        {"\t100\t", "QT_SCALE_FACTOR=\\t100\\t" + outside},
        {"1e30", "QT_SCALE_FACTOR=1e30" + outside},
    };
    for (const auto& c : cases) {
        // Tabs around a number are accepted, yet a refused value is repeated whole with its tabs
        // escaped: "\t100\t" is read as 100 and shown as \t100\t.
        EXPECT_EQ(ScaleFactorProblem(c.value, range), c.problem) << '"' << c.value << '"';
    }

    // QT_FONT_DPI: 96 dots per inch are a factor of 1; what Qt reads as no number it ignores.
    for (const char* ignored : {"", "96", "48", "144", "4660", "0", "abc", "96.5"}) {
        // The ends of the range in dots: 48 / 96 is exactly 0.5, and 4660 / 96 is about 48.542,
        // just under the largest factor of about 48.544. A 0, a word and a fraction are passed
        // over, not refused.
        EXPECT_EQ(FontDpiProblem(ignored, range), std::nullopt) << '"' << ignored << '"';
    }
    for (const char* refused : {"47", "4661", "1000000000", "-96", "99999999999999999999"}) {
        // One dot beyond each end fails: 47 / 96 is about 0.49 and 4661 / 96 about 48.55. A
        // negative number and one too long for 64 bits are refused too, not ignored like "abc".
        EXPECT_EQ(FontDpiProblem(refused, range), "QT_FONT_DPI=" + std::string(refused) + outside)
            << '"' << refused << '"';
    }

    // The factor Qt worked out from all of them together.
    EXPECT_EQ(ScreenScaleProblem(2, range, "QT_SCALE_FACTOR=2"), std::nullopt);
    // The factor arrives already worked out, here 10 × 960 / 96 = 100; the last argument is only
    // the wording for where it came from.
    EXPECT_EQ(ScreenScaleProblem(100, range, "QT_SCALE_FACTOR=10, QT_FONT_DPI=960"),
              "the scale factor 100, from QT_SCALE_FACTOR=10, QT_FONT_DPI=960, is one the window "
              "cannot be drawn at: give settings for one from 0.5 to 48.5");
    // With no settings to name, the message puts the factor down to the screen's DPI.
    EXPECT_EQ(ScreenScaleProblem(0.25, range, ""),
              "the scale factor 0.25, from the screen's DPI, is one the window cannot be drawn "
              "at: give settings for one from 0.5 to 48.5");
}

// The plugin names come from the earlier messages, the list of available ones from the fatal
// message. Plugins not found are named together in one line; one that was found but failed to load
// means no display; without either, the first line of the fatal message is used, cut before its
// advice to reinstall. Names and text are escaped on the way.
TEST(StartFailureLine, SaysInOneLineWhyQtCouldNotStart) {
    const std::string fatal =
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "wayland, xcb, offscreen.\n";
    const struct {
        const char* what;
        // What Qt logged before the fatal message, in order. Lines that name no plugin, such as
        // the one about wl_display, are passed over.
        std::vector<std::string> earlier;
        // In the rows below, the bare word fatal is the constant above, not this member.
        std::string fatal;
        std::string line;
    } cases[] = {
        {"no such plugin, its name made safe",
         {"Could not find the Qt platform plugin \"\x1b[2jjunk\" in \"\""},
         fatal,
         "Qt has no platform plugin \\e[2jjunk; it has wayland, xcb, offscreen"},
        {"two of them, no list",
         {"Could not find the Qt platform plugin \"a\" in \"\"",
          "Could not find the Qt platform plugin \"b\x07\" in \"\""},
         "no Qt platform plugin could be initialized.",
         "Qt has no platform plugin a, b\\x07"},
        {"one that could not start",
         {"Failed to create wl_display (No such file or directory)",
          "Could not load the Qt platform plugin \"wayland-egl\" in \"\" even though it was "
          "found."},
         fatal,
         "no display: Qt's platform plugin wayland-egl could not start. It needs a desktop "
         "session, or ssh -X."},
        {"anything else: Qt's first line, without the advice",
         {},
         fatal,
         "Qt could not start: This application failed to start because no Qt platform plugin "
         "could be initialized."},
        {"a fatal message of another kind",
         {"unrelated"},
         "Could not find DRM device!\x1b",
         "Qt could not start: Could not find DRM device!\\e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartFailureLine(c.earlier, c.fatal), c.line) << c.what;
    }
}

// Limits below what a window needs are refused in one phrase; the system's own "unlimited"
// and anything from the floor up are not.
TEST(ResourceLimitsProblem, RefusesTooFewDescriptorsAndTooLittleAddressSpace) {
    UseLanguage("en");  // numbers as English writes them
    // 64 bits wide so that the products below are too: 64 * 1024 * kMiB is 2^36, more than 32 bits
    // hold.
    constexpr std::uint64_t kMiB = 1024 * 1024;
    const std::string descriptors =
        "too few file descriptors: the limit is 31, and the program needs at least 32 "
        "(ulimit -n)";
    // Limits are given in bytes and shown in KiB: 100000 * 1024 bytes read as 100,000 KiB, and the
    // floor of 256 MiB as 262,144 KiB.
    const std::string memory =
        "too little address space: the limit is 100,000 KiB, and the program needs at least "
        "262,144 KiB (ulimit -v)";
    const struct {
        // Descriptors first, then address space in bytes. An empty optional is no limit, whereas 0
        // is a real limit and refused. One byte under the floor shows as 262,143 KiB: the division
        // rounds down, so the message never gives the same number for the limit and the need.
        TResourceLimits limits;
        std::optional<std::string> problem;
    } cases[] = {
        {{}, std::nullopt},
        {{32, 256 * kMiB}, std::nullopt},
        {{1u << 20, 64 * 1024 * kMiB}, std::nullopt},
        {{31, std::nullopt}, descriptors},
        {{4, std::nullopt},
         "too few file descriptors: the limit is 4, and the program needs at least 32 "
         "(ulimit -n)"},
        {{0, std::nullopt},
         "too few file descriptors: the limit is 0, and the program needs at least 32 "
         "(ulimit -n)"},
        {{std::nullopt, 100000 * 1024}, memory},
        {{std::nullopt, 256 * kMiB - 1},
         "too little address space: the limit is 262,143 KiB, and the program needs at least "
         "262,144 KiB (ulimit -v)"},
        {{31, 100000 * 1024}, descriptors + "; " + memory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceLimitsProblem(c.limits), c.problem)
            << c.limits.descriptors.value_or(0) << " " << c.limits.addressSpace.value_or(0);
    }
}

// The cut counts characters of the input, not what they are shown as: after 59 nines an escape
// character is the 60th and still appears as \e, and the next one becomes the ellipsis. C1
// controls and broken UTF-8 are escaped byte by byte, the reordering characters by code point.
TEST(EchoText, EscapesControlsAndBrokenUtf8AndCutsLongValues) {
    const struct {
        // A std::string, not a const char*, because one input begins with a null byte and would
        // otherwise be empty. Some literals are split in two since a hex escape takes every hex
        // digit that follows: "\x92" and "1" written together would be one escape.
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
         "\\xC2\\x9B2J"},                                                  // C1 CSI
        {"\xC2\x80|\xC2\x9F|\xC2\xA0", "\\xC2\\x80|\\xC2\\x9F|\xC2\xA0"},  // the C1 range's ends
        {"\xFF\xC3", "\\xFF\\xC3"},           // not UTF-8, and cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {std::string(60, '9'), std::string(60, '9')},
        {std::string(61, '9'), std::string(60, '9') + "\u2026"},
        {std::string(59, '9') + "\x1b\x1b", std::string(59, '9') + "\\e\u2026"},
        // Invisible characters that reorder or break what follows: an U+202E would show the
        // rest of the message backwards.
        {"1\u202E2,3", "1\\u202E2,3"},
        {"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069",
         "\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069"},
        {"a\u2028b\u2029c\uFEFF", "a\\u2028b\\u2029c\\uFEFF"},
        // Their neighbours are text: a French number's narrow space, joiners, Arabic.
        {"1\u202F234\u200D\u2065\u206A\u061B\uFEFE", "1\u202F234\u200D\u2065\u206A\u061B\uFEFE"},
        {std::string(59, '9') + "\u202E\u202E", std::string(59, '9') + "\\u202E\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EchoText(c.text), c.shown) << c.text;
    }
    // EscapeControls escapes in the same way but does not cut: 100 characters, well past
    // EchoText's 60, come through whole.
    EXPECT_EQ(EscapeControls(std::string(100, 'x') + "\u2067"), std::string(100, 'x') + "\\u2067");
    EXPECT_EQ(EscapeControls(std::string(100, 'x') + "\r"), std::string(100, 'x') + "\\r");
}
