/*
 * Declares the program's command line options and turns the parsed ones into TProgramOptions.
 * DefineProgramOptions must run before the command line is parsed, and ReadProgramOptions after
 * it; the two are tied together only by the option names, spelled the same in both. Reading stops
 * at the first problem and returns its message, so the order of the checks decides which of
 * several errors the user sees. Options read before an error stay in the result, which the caller
 * should then not use.
 */
#include "window/program_options.h"

#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "platform/desktop/command_line.h"
#include "platform/echo_text.h"
#include "platform/spin_edit.h"
#include "platform/translation.h"
#include "window/field_picture.h"
#include "window/run_record.h"
#include "window/simulation_form.h"
#include "window/slow_motion.h"

namespace {

// A range of 1 to 20 reads "1..20".
std::string RangeText(TValueRange range) {
    return std::to_string(range.minValue) + ".." + std::to_string(range.maxValue);
}

std::string BallHelp(std::uint32_t ball) {
    // In the order of the option's value: x, y, vx, vy, r. The ranges are taken from these
    // definitions, so the help follows a change to them.
    const std::span<const TSpinEditDefinition, 5> values = StartValueDefinitions(ball);
    // vx and vy share a range, and the text gives it once.
    return Substitute(Translate("CommandLine",
                                "Start values of ball %1: centre x (%2) and y (%3) in pixels, "
                                "velocity vx and vy (%4) in pixels per tick, radius r (%5) in "
                                "pixels."),
                      {std::to_string(ball), RangeText(values[0].range), RangeText(values[1].range),
                       RangeText(values[2].range), RangeText(values[4].range)});
}

}  // namespace

void DefineProgramOptions(TCommandLine& commandLine) {
    commandLine.AddOption("ball1", "X,Y,VX,VY,R", BallHelp(1));
    commandLine.AddOption("ball2", "X,Y,VX,VY,R", BallHelp(2));
    commandLine.AddFlag("start",
                        Translate("CommandLine", "Presses \"Start\" once the window is shown."));
    // The file name's placeholder is translated, while the option's name is not:
    // ReadProgramOptions looks it up by this exact text.
    commandLine.AddOption(
        "record", Translate("CommandLine", "FILE"),
        Translate("CommandLine",
                  "Records every run in a CSV file, one row a tick, from the next \"Start\" "
                  "on: the first in FILE, the next in FILE-2 and so on (before the extension: "
                  "run.csv, run-2.csv). A file that exists is never overwritten."));
    commandLine.AddOption(
        "record-form", "de|international",
        Translate("CommandLine",
                  "How the record is written: \"de\" as German spreadsheets read it "
                  "(semicolons, a decimal comma, German column names), \"international\" "
                  "with commas, a decimal point and English names. Without it, the form of "
                  "the program's language."));

    // The upper limit is spelled out in this text and its translations, while ReadProgramOptions
    // checks against kMaxTicks; a change to one needs the other.
    commandLine.AddOption(
        "ticks", "N",
        Translate("CommandLine",
                  "Runs N ticks (1..1000000) from the start values with no window and no "
                  "display, as fast as it can, writes what --record asks and ends."));

    // The list of scenes is joined on after the translation, so a change to the scenes leaves the
    // translated text and its key as they are.
    commandLine.AddOption(
        "scene", Translate("CommandLine", "NAME"),
        Translate("CommandLine",
                  "Starts from a named scene of a physics lesson; --ball1 and --ball2 change "
                  "its values, an empty field keeping the scene's (--ball1 ,,,,40). The page "
                  "in a browser takes the same scene in its address: "
                  "simulationsfeld.html?scene=NAME&ball1=X,Y,VX,VY,R&ball2=X,Y,VX,VY,R&start. "
                  "The scenes:") +
            "\n" + NamedSceneList());
    commandLine.AddOption(
        "picture", Translate("CommandLine", "FILE"),
        Translate("CommandLine",
                  "Saves the field at each \"Stop\", or at the end of --ticks: as it shows, "
                  "at scale 1, in a PNG file (FILE.png), or as a picture for print with the "
                  "start values (FILE.svg). The first in FILE, the next in FILE-2 and so on, "
                  "as --record names them. A file that exists is never overwritten."));
    // Slow motion.
    commandLine.AddOption(
        "slow", "N",
        Substitute(Translate("CommandLine",
                             "Slow motion: a tick every N × 50 ms (N from 1 to %1), each tick "
                             "the same as at full speed, the record too."),
                   {std::to_string(kSlowestMotion)}));
    // The events, for a lab notebook.
    commandLine.AddFlag("events",
                        Translate("CommandLine",
                                  "Writes a line to standard output for each wall bounce and "
                                  "collision: the tick, and each ball's mass, velocity, momentum "
                                  "and energy and the totals before and after it, in the "
                                  "record's names and numbers."));
    commandLine.AddFlag("sound", Translate("CommandLine",
                                           "Plays a short sound for each wall bounce, panned to "
                                           "where it is and pitched for each ball, and one for "
                                           "the collision, louder the faster the balls meet. "
                                           "Off without it; the key M switches it on and off."));
}

// Fills the options from a command line that has been parsed. Returns nothing when all is well, or
// the message for the first problem, which names the option.
std::optional<std::string> ReadProgramOptions(const TCommandLine& commandLine,
                                              TProgramOptions& options) {
    // A named scene first: --ball1 and --ball2 change its values.
    if (commandLine.IsSet("scene")) {
        if (auto error = ReadNamedScene("--scene", commandLine.Value("scene"), options)) {
            return error;
        }
    }
    // Ball 1 comes first, so its error is the one reported when both are wrong. The tuples hold
    // pointers to the options' own fields, so storing through them changes the options.
    for (const auto& [ball, name, values] :
         {std::tuple{1U, "ball1", &options.ball1}, std::tuple{2U, "ball2", &options.ball2}}) {
        if (!commandLine.IsSet(name)) {
            continue;
        }
        TStartValues read{};
        // What the ball has so far: the named scene's values, or null when no scene was given.
        // With --scene and --ball1 ,,,,40 the first four values come from here and only the radius
        // changes. The result goes to a separate variable first, so a failed parse leaves the
        // ball's values as they were.
        const TStartValues* const base = *values ? &**values : nullptr;
        if (auto error = ParseStartValues(ball, commandLine.Value(name), read, base)) {
            return error;
        }
        *values = read;
    }
    options.start = commandLine.IsSet("start");
    // Counted before the value is looked at, so giving the option twice is an error even when both
    // name the same file.
    if (commandLine.Count("record") > 1) {
        // Which one was meant cannot be known: neither is taken.
        return "--record: " + Translate("Record", "give it once: one file takes every run");
    }
    if (commandLine.IsSet("record-form")) {
        const std::string value = commandLine.Value("record-form");
        // Stays empty when the option is not given; main then takes the form of the program's
        // language. An empty result here means an unknown name and ends the reading.
        options.recordForm = RecordFormNamed(value);
        if (!options.recordForm) {
            return RecordFormError(value);
        }
    }
    options.events = commandLine.IsSet("events");
    options.sound = commandLine.IsSet("sound");
    // Slow motion.
    if (commandLine.IsSet("slow")) {
        if (auto error = ParseSlowMotion(commandLine.Value("slow"), options.slowMotion)) {
            return error;
        }
    }
    // Checked after the record form and slow motion, so a mistake in those is reported before the
    // file name is looked at.
    if (commandLine.IsSet("record")) {
        options.record = commandLine.Value("record");
        if (auto error = TRunRecord::Check(options.record)) {
            return error;
        }
    }

    if (commandLine.IsSet("ticks")) {
        const std::string value = commandLine.Value("ticks");
        const std::optional<int> ticks = TSpinEdit::ParseInteger(value);
        // The missing number is tested first, as the comparisons need a value. Both ends of the
        // range are allowed: 1 and kMaxTicks pass, 0 and kMaxTicks + 1 do not.
        if (!ticks || *ticks < 1 || *ticks > static_cast<int>(kMaxTicks)) {
            return "--ticks: " +
                   Substitute(Translate("CommandLine", "\"%1\" is not a number of ticks in %2"),
                              {EchoText(value), "1.." + std::to_string(kMaxTicks)});
        }
        // Positive by now, so the cast keeps the value. Setting this also makes main run without a
        // window; left empty, the window opens.
        options.ticks = static_cast<std::uint32_t>(*ticks);
    }

    // The same rule as for --record: one name stands for the whole series, so a second one is
    // refused, not taken in place of the first.
    if (commandLine.Count("picture") > 1) {
        return "--picture: " + Translate("Picture", "give it once: one name takes every picture");
    }
    if (commandLine.IsSet("picture")) {
        options.picture = commandLine.Value("picture");
        // Looks at the name before anything runs, so a picture that cannot be written as asked is
        // reported at the start and not at the first Stop.
        if (auto error = TFieldPicture::Check(options.picture)) {
            return error;
        }
    }
    return std::nullopt;
}
