#include "window/batch_run.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/collision.h"
#include "core/fp_error.h"
#include "platform/application.h"
#include "platform/command_line.h"
#include "window/field_drawing.h"
#include "window/field_picture.h"
#include "window/program_options.h"
#include "window/run_record.h"
#include "window/simulation_form.h"

std::optional<std::string> RunTicks(std::uint32_t ticks, TRunRecord& record, TCanvas* field) {
    const int width = TSimulationForm::kFieldWidth;
    const int height = TSimulationForm::kFieldHeight;
    try {
        for (std::uint32_t tick = 1; tick <= ticks; ++tick) {
            TTickEvents events;
            if (field != nullptr) {
                events = TickField(*field, width, height);
            } else {
                // The window's tick without its drawing, in the same order.
                events.wall1 = Balls[1].Move(width, height);
                events.wall2 = Balls[2].Move(width, height);
                events.collision = Collide();
            }
            record.Tick(Balls[1], Balls[2], events);
        }
    } catch (const FloatingPointError&) {
        // The window's run stops at that tick too, its error box open: the record keeps the
        // ticks before.
        return TApplication::ExceptionMessage(std::current_exception());
    }
    return std::nullopt;
}

int RunWithoutWindow(const TProgramOptions& options, TRecordForm form,
                     const TCommandLine& commandLine) {
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        InitBall(Balls[i], SceneStartValues(options, i));
    }
    std::vector<std::string> failures;
    TRunRecord record;
    record.SetWithoutWindow();
    record.OnFailure = [&failures](const std::string& message) { failures.push_back(message); };
    if (!options.record.empty()) {
        record.SetPath(options.record);
        record.SetForm(form);
        record.Begin(Balls[1], Balls[2]);
    }
    std::optional<TFieldBitmap> field;
    if (!options.picture.empty()) {
        // The field as Start leaves it: reset at the window's size, both discs on it.
        field.emplace(TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight);
        ResetField(field->Canvas(), TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight);
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Balls[i].Draw(field->Canvas());
        }
    }
    int status = 0;
    if (const std::optional<std::string> error =
            RunTicks(*options.ticks, record, field ? &field->Canvas() : nullptr)) {
        status = commandLine.Report(*error, 1);
    }
    record.Drain();
    if (field) {
        // The field as it stands, after the error too: what the window shows under its box.
        TFieldPicture picture(options.picture);
        const TFieldPicture::TWritten written = picture.Write(PngOfCanvas(
            field->Canvas(), TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight));
        if (!written.failure.empty()) {
            failures.push_back(written.failure);
        }
    }
    for (const std::string& message : failures) {
        status = commandLine.Report(message, 1);
    }
    return status;
}
