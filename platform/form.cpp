#include "platform/form.h"

void TForm::AfterConstruction() {
    UpdateTabOrder();
    // The first tab stop takes the focus; the window hands it on when it is activated.
    if (TWinControl* first = FirstTabStop()) {
        first->SetFocus();
    }
    RunHandler(OnCreate);
}
