// A window whose timer fails on every tick, so that the platform's error box is open when a
// test takes the display away under it. Built only for the end-to-end tests.
#include <stdexcept>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace {

class TFailingTickForm : public TForm {
public:
    TFailingTickForm() : Timer(this) {
        SetCaption("Failing tick");
        SetClientSize(320, 200);
        Timer.SetInterval(50);
        Timer.OnTimer = [] { throw std::overflow_error("Floating point overflow"); };
        Timer.SetEnabled(true);
    }

    TTimer Timer;  ///< fails 50 ms after the start, and again every 50 ms
};

TFailingTickForm* FailingTickForm = nullptr;

}  // namespace

int main(int argc, char* argv[]) {
    Application.Initialize(argc, argv);
    Application.CreateForm(FailingTickForm);
    Application.Run();
    Application.Finalize();
    return 0;
}
