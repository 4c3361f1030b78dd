// The program's page with ball 1 set, after Start, to a centre and a velocity whose sum is
// beyond float: every tick's Move overflows in the real core, which has no hardware flags
// here. Built only for the tests of the error box.
#include <limits>

#include "core/ball.h"
#include "platform/application.h"
#include "platform/translation.h"
#include "window/simulation_form.h"

int main() {
    UseSystemLanguage();
    Application.CreateForm(SimulationForm);
    Application.Run();
    Application.Post([] {
        SimulationForm->StartButton.Click();
        constexpr float kMax = std::numeric_limits<float>::max();
        Balls[1].xpos = kMax;
        Balls[1].vx = kMax;
    });
    return 0;
}
