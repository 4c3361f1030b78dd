// The program in the browser: the ball set (built before main, in the core), the application,
// the window. main returns at once; the page's event loop runs the handlers from then on.
#include "platform/application.h"
#include "platform/translation.h"
#include "window/simulation_form.h"

int main() {
    // The browser's language, for every text from here on.
    UseSystemLanguage();
    Application.CreateForm(SimulationForm);  // the window, then its OnCreate
    Application.Run();
    return 0;
}
