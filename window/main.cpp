// The program entry: the ball set, the application, the window, the message loop.
#include "platform/application.h"
#include "window/simulation_form.h"

int main(int argc, char* argv[]) {
    // 1. The core's module start has run: the ball set is a static object of the core,
    //    built before main.
    Application.Initialize(argc, argv);      // 2.
    Application.CreateForm(SimulationForm);  // 3. The window, then its OnCreate.
    Application.Run();                       // 4. Until the window is closed.
    Application.Finalize();                  // 5. The window and its controls go.
    return 0;
    // 6. The core's module end: the ball set is destroyed after main returns.
}
