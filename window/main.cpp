// The program entry: the ball set, the application, the window, the message loop.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/command_line.h"
#include "platform/display.h"
#include "window/program_options.h"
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
    TCommandLine commandLine(kName, SIMULATIONSFELD_VERSION,
                             "Two balls in a box: they bounce off the walls and off each other.");
    DefineProgramOptions(commandLine);
    if (const auto status = commandLine.Parse(std::vector<std::string>(argv, argv + argc))) {
        return *status;
    }
    TProgramOptions options;
    if (const auto error = ReadProgramOptions(commandLine, options)) {
        return commandLine.UsageError(*error);
    }
    if (const std::string reason = NoDisplayReason(commandLine.Platform(), commandLine.Display());
        !reason.empty()) {
        return commandLine.Report(
            "no display: " + reason + ". It needs a desktop session, or ssh -X.", 1);
    }

    TApplication::SetDesktopFileName(kName);  // the Wayland app id: the desktop entry's name
    Application.Initialize(argc, argv);       // 2.
    Application.CreateForm(SimulationForm);   // 3. The window, then its OnCreate.
    Application.SetIcon(kName, ":/simulationsfeld.svg");  // after the first frame
    ApplyStartValues(*SimulationForm, options);
    if (options.start) {
        Application.Post([] { SimulationForm->StartButton.Click(); });
    }
    Application.Run();       // 4. Until the window is closed.
    Application.Finalize();  // 5. The window and its controls go.
    return 0;
    // 6. The core's module end: the ball set is destroyed after main returns.
}
