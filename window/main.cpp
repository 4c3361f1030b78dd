// The program entry: the ball set, the application, the window, the message loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/desktop/command_line.h"
#include "platform/desktop/display.h"
#include "platform/desktop/resource_limits.h"
#include "platform/desktop/scale_factor.h"
#include "platform/translation.h"
#include "window/batch_run.h"
#include "window/field_picture.h"
#include "window/program_options.h"
#include "window/quantities_text.h"
#include "window/run_record.h"
#include "window/simulation_form.h"

namespace {

// The executable, its desktop entry and its icon all go by this name.
constexpr const char* kName = "simulationsfeld";

}  // namespace

int main(int argc, char* argv[]) {
    // 1. The core's module start has run: the ball set is a static object of the core,
    //    built before main.

    // The command line and the display are looked at before the application object
    // exists: --help, --version and a wrong option need no display, and without one the
    // program says so instead of Qt aborting it.
    UseSystemLanguage();  // the locale's, for every text from here on, Qt's own among them
    TCommandLine commandLine(
        kName, SIMULATIONSFELD_VERSION,
        Translate("CommandLine",
                  "Two balls in a box: they bounce off the walls and off each other."));
    DefineProgramOptions(commandLine);
    if (const auto status = commandLine.Parse(std::vector<std::string>(argv, argv + argc))) {
        return *status;
    }
    // Before Qt reads them: at 0 or nan Qt waits with no window, at -1 it opens a black one,
    // and a factor the window cannot be drawn at gives no window or one of gigabytes.
    const TScaleFactorRange scaleFactors =
        DrawableScaleFactors(TSimulationForm::kClientWidth, TSimulationForm::kClientHeight);
    if (const char* factor = std::getenv("QT_SCALE_FACTOR")) {
        if (const auto problem = ScaleFactorProblem(factor, scaleFactors)) {
            return commandLine.UsageError(*problem);
        }
    }
    if (const char* dpi = std::getenv("QT_FONT_DPI")) {
        if (const auto problem = FontDpiProblem(dpi, scaleFactors)) {
            return commandLine.UsageError(*problem);
        }
    }
    TProgramOptions options;
    if (const auto error = ReadProgramOptions(commandLine, options)) {
        return commandLine.UsageError(*error);
    }
    // Before the display check, which needs descriptors and a thread of its own: with too few
    // GLib ends Qt's start in a SIGTRAP, or the window stays black; with too little address
    // space Qt waits for good on a thread it could not start.
    if (const auto problem = ResourceLimitsProblem(RaisedResourceLimits())) {
        return commandLine.Report(*problem, 1);
    }
    // A run with no window needs no display, and never looks for one.
    if (options.ticks) {
        return RunWithoutWindow(
            options, options.recordForm.value_or(RecordFormForLanguage(ProgramLanguage())),
            commandLine);
    }
    if (const auto reason = NoDisplayReason(commandLine.Platform(), commandLine.Display())) {
        return commandLine.Report(
            Substitute(
                Translate("CommandLine", "no display: %1. It needs a desktop session, or ssh -X."),
                {*reason}),
            1);
    }

    TApplication::SetDesktopFileName(kName);  // the Wayland app id: the desktop entry's name
    Application.Initialize(argc, argv);       // 2.
    EndDisplayCheck();  // only now: Qt's own connection keeps a lone X server from resetting
    // The factor as Qt has worked it out, from the variables together and the screen's DPI.
    const double ratio = ScreenScaleFactor();
    if (const auto problem = ScreenScaleProblem(ratio, scaleFactors, ScaleSettings())) {
        Application.Finalize();
        return commandLine.UsageError(*problem);
    }
    if (ratio < 1) {
        // Qt draws its widgets wrongly below 1, whatever sets it (a variable, a screen's DPI).
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.3g", ratio);
        commandLine.Report(Substitute(Translate("CommandLine",
                                                "warning: the scale factor %1 is below 1, "
                                                "where Qt draws parts of the window wrongly"),
                                      {shown}),
                           0);
    }
    TRunRecord record;                       // outlives the window: Finalize destroys it first
    TFieldPicture picture(options.picture);  // so does this
    Application.CreateForm(SimulationForm);  // 3. The window, then its OnCreate.
    Application.SetIcon(":/icon");           // after the first frame
    ApplyStartValues(*SimulationForm, options);
    SimulationForm->SetSlowMotion(options.slowMotion);
    // The numbers in the record's names and numbers, of the form a record would have.
    const TRecordForm numbersForm =
        options.recordForm.value_or(RecordFormForLanguage(ProgramLanguage()));
    SimulationForm->NumbersForm = numbersForm;
    if (options.events) {
        SimulationForm->OnEvent = [numbersForm](const TEventValues& event) {
            WriteEventLine(event, numbersForm);
        };
    }
    if (!options.record.empty()) {
        record.SetPath(options.record);
        // Written as a spreadsheet of the program's language reads it, unless asked otherwise.
        record.SetForm(options.recordForm.value_or(RecordFormForLanguage(ProgramLanguage())));
        RecordRuns(*SimulationForm, record);
    }
    if (!options.picture.empty()) {
        PictureRuns(*SimulationForm, picture, IsSvgPath(options.picture));
    }
    // Said once, in one line, whether --sound or the key switched it on; the run goes on.
    SimulationForm->Sound.OnUnavailable = [&commandLine](const std::string& reason) {
        commandLine.Report(Substitute(Translate("CommandLine", "cannot play sound: %1"), {reason}),
                           0);
    };
    if (options.sound) {
        SimulationForm->Sound.SetEnabled(true);  // asked for: nothing to announce
    }
    if (options.start) {
        Application.Post([] { SimulationForm->StartButton.Click(); });
    }
    Application.Run();       // 4. Until the window is closed.
    record.Finish();         // the last rows out, while the message loop's objects exist
    Application.Finalize();  // 5. The window and its controls go.
    return 0;
    // 6. The core's module end: the ball set is destroyed after main returns.
}
