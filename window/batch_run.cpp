/*
 * Plays a run's ticks on the global Balls with no form and writes out what the options ask for.
 * RunWithoutWindow sets the balls, prepares the record and either a bitmap or a trail, and hands
 * them to RunTicks, which advances the balls and passes each finished tick to the record. The
 * picture is made afterwards from the balls as the last tick left them, so nothing may touch Balls
 * in between. Failures of the record and the picture are gathered in one list and reported at the
 * end, after a floating-point error.
 */
#include "window/batch_run.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/collision.h"
#include "core/fp_error.h"
#include "platform/application.h"
#include "platform/desktop/command_line.h"
#include "platform/desktop/console.h"
#include "window/field_drawing.h"
#include "window/field_picture.h"
#include "window/program_options.h"
#include "window/quantities_text.h"
#include "window/run_record.h"
#include "window/simulation_form.h"

void WriteEventLine(const TEventValues& event, TRecordForm form) {
    ConnectConsole();  // before the first line: a Windows program has no console of its own
    const std::string line = EventLine(event, form) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);  // a line an event, for a reader that follows it
}

// A null field or trail and an empty onEvent each switch that part off. The count goes up in the
// loop header, so a tick that throws is not counted: an error in the fifth tick returns ran as 4.
TTicksRun RunTicks(std::uint32_t ticks, TRunRecord& record, TCanvas* field, TTrail* trail,
                   const std::function<void(const TEventValues&)>& onEvent) {
    const int width = TSimulationForm::kFieldWidth;
    const int height = TSimulationForm::kFieldHeight;
    TTicksRun run;
    try {
        for (; run.ran < ticks; ++run.ran) {
            if (trail != nullptr) {
                AddTrailDots(*trail);
            }
            // Copied first, since the tick changes Balls in place and an event needs the values
            // from both sides of it. Ball 1 becomes index 0 here.
            const TBall before[BallCount] = {Balls[1], Balls[2]};
            TTickEvents events;
            if (field != nullptr) {
                events = TickField(*field, width, height);
            } else {
                // The window's tick without its drawing, in the same order.
                events.wall1 = Balls[1].Move(width, height);
                events.wall2 = Balls[2].Move(width, height);
                // Comes after both moves, so that it works on the new positions, as in TickField.
                events.collision = Collide();
            }
            record.Tick(Balls[1], Balls[2], events);
            if (onEvent && (events.wall1 || events.wall2 || events.collision)) {
                // Ticks are numbered from 1: during the first one ran is still 0.
                onEvent(TEventValues{
                    run.ran + 1ULL, events, {before[0], before[1]}, {Balls[1], Balls[2]}});
            }
        }
    } catch (const FloatingPointError&) {
        // The window's run stops at that tick too, its error box open: the record keeps the
        // ticks before.
        run.error = TApplication::ExceptionMessage(std::current_exception());
    }
    return run;
}

// options.ticks must hold a value.
int RunWithoutWindow(const TProgramOptions& options, TRecordForm form,
                     const TCommandLine& commandLine) {
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        InitBall(Balls[i], SceneStartValues(options, i));
    }
    std::vector<std::string> failures;
    TRunRecord record;
    record.SetWithoutWindow();
    // Keeps a reference to failures, which is declared before the record and so outlives it.
    record.OnFailure = [&failures](const std::string& message) { failures.push_back(message); };
    if (!options.record.empty()) {
        record.SetPath(options.record);
        record.SetForm(form);
        record.Begin(Balls[1], Balls[2]);
    }
    const bool svg = !options.picture.empty() && IsSvgPath(options.picture);
    // Stays empty unless a PNG is asked for. It is built in place, because its canvas is bound to
    // the bitmap object itself.
    std::optional<TFieldBitmap> field;
    TTrail trail;
    if (!options.picture.empty() && !svg) {
        // The field as Start leaves it: reset at the window's size, both discs on it.
        field.emplace(TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight);
        ResetField(field->Canvas(), TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight);
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Balls[i].Draw(field->Canvas());
        }
    }
    int status = 0;
    std::function<void(const TEventValues&)> onEvent;
    if (options.events) {
        onEvent = [form](const TEventValues& event) { WriteEventLine(event, form); };
    }
    // At most one of field and trail is passed: a PNG is drawn tick by tick, an SVG needs only the
    // dots.
    const TTicksRun run = RunTicks(*options.ticks, record, field ? &field->Canvas() : nullptr,
                                   svg ? &trail : nullptr, onEvent);
    if (run.error) {
        status = commandLine.Report(*run.error, 1);
    }
    // Done before the list is read below, so that a failure the record passes on here is still
    // reported.
    record.Drain();
    if (!options.picture.empty()) {
        // The field as it stands, after an error too: what the window shows under its box.
        const std::string bytes =
            svg ? SvgOfField(
                      TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight, trail,
                      {{SceneStartValues(options, 1), SceneStartValues(options, 2)}, run.ran})
                : PngOfCanvas(field->Canvas(), TSimulationForm::kFieldWidth,
                              TSimulationForm::kFieldHeight);
        TFieldPicture picture(options.picture);
        const TFieldPicture::TWritten written = picture.Write(bytes);
        if (!written.failure.empty()) {
            failures.push_back(written.failure);
        }
    }
    for (const std::string& message : failures) {
        status = commandLine.Report(message, 1);
    }
    return status;
}
