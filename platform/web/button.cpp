/*
 * Shows a button as an element of the page and runs its OnClick. A click in the page comes in
 * through HandleEvent, one made by code through Click, and a disabled button ignores both. The
 * caption is kept in the part, where Caption reads it back.
 */
#include "platform/button.h"

#include "platform/web/caption_part.h"
#include "platform/web/dom.h"

using namespace platform_detail;
using platform_web::CaptionOf;
using platform_web::CaptionPart;

namespace {

// A <button>: the page's click has moved the focus already, and the spin edit left has
// clamped.
struct ButtonPart final : CaptionPart {
    ButtonPart(TButton& button, TWinControl* parent) : CaptionPart(button, parent, "button") {
        sf_attr(element, "type", "button");
        sf_listen(element, kClick);
    }

    bool TabStop() const override { return true; }

    void HandleEvent(int, int kind) override {
        auto& button = static_cast<TButton&>(owner);
        if (kind == kClick && button.Enabled() && button.OnClick) {
            button.OnClick();
        }
    }
};

}  // namespace

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, platform_backend::ControlPartPtr(new ButtonPart(*this, parent))) {}

void TButton::SetCaption(std::string_view caption) {
    CaptionOf(*this).SetCaption(caption);
}

std::string TButton::Caption() const {
    return CaptionOf(*this).caption;
}

void TButton::Click() {
    if (!Enabled()) {
        return;
    }
    // HandleEvent leaves the focus alone; a click by code has to move it, before OnClick runs.
    SetFocus();
    if (OnClick) {
        OnClick();
    }
}
