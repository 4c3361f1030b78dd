#include "platform/spin_edit.h"

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

using namespace platform_detail;

namespace {

// A text input (not a number input, which parses differently and refuses text) with its two
// arrows, and a screen reader's spin button over it.
struct SpinEditPart final : platform_backend::ControlPart {
    SpinEditPart(TSpinEdit& spinEdit, TWinControl* parent)
        : ControlPart(spinEdit, parent, "div"),
          owner(spinEdit),
          input(sf_create("input", element)),
          up(sf_create("span", element)),
          down(sf_create("span", element)) {
        sf_attr(element, "class", "spin");
        sf_attr(input, "id", ("c" + std::to_string(input)).c_str());
        sf_attr(input, "type", "text");  // a number input would refuse and reparse the text
        sf_attr(input, "inputmode", "numeric");
        sf_attr(input, "autocomplete", "off");
        sf_attr(input, "spellcheck", "false");
        sf_attr(input, "role", "spinbutton");
        // The arrows are for the mouse and touch; the keyboard has Up and Down, a screen reader
        // the spin button's own increment and decrement.
        for (const int arrow : {up, down}) {
            sf_attr(arrow, "aria-hidden", "true");
            sf_attr(arrow, "class", arrow == up ? "up" : "down");
        }
        AddPart(input);
        AddPart(up);
        AddPart(down);
        sf_listen(input, kFocus | kBlur | kInput | kStepUp | kStepDown);
        sf_listen(up, kClick | kTap);
        sf_listen(down, kClick | kTap);
    }

    int FocusElement() const override { return input; }
    bool TabStop() const override { return true; }

    void HandleEvent(int from, int kind) override {
        if (kind == kClick || kind == kTap) {
            // An arrow. A click gives the text the focus, as a click on the desktop's arrows
            // does. A tap leaves it to the text only if the text has it: a touch screen pops up
            // its keyboard whenever a text takes the focus. Whatever else had it loses it, as
            // on the desktop, so that a value typed there is clamped and the keyboard goes.
            if (kind == kClick) {
                sf_focus(input);
            } else if (!sf_focused(input)) {
                sf_blur();
            }
            Step(from == up ? 1 : -1);
            return;
        }
        switch (kind) {
            case kFocus:
                sf_select(input);  // typing replaces the value
                break;
            case kBlur:
                platform_backend::Access::ClampText(owner);
                break;
            case kInput:
                Announce();
                break;
            case kStepUp:
                Step(1);
                break;
            case kStepDown:
                Step(-1);
                break;
            default:
                break;
        }
    }

    void Step(int steps) {
        platform_backend::Access::StepBy(owner, steps);
        if (sf_focused(input)) {
            sf_select(input);
        }
    }

    // The value and range as a spin button shows them.
    void Announce() {
        sf_attr(input, "aria-valuemin", std::to_string(owner.MinValue()).c_str());
        sf_attr(input, "aria-valuemax", std::to_string(owner.MaxValue()).c_str());
        sf_attr(input, "aria-valuenow", std::to_string(owner.Value()).c_str());
        // The text as typed when it is no integer: what the screen reader should read back.
        const std::string text = owner.Text();
        sf_attr(input, "aria-valuetext", TSpinEdit::ParseInteger(text) ? nullptr : text.c_str());
    }

    TSpinEdit& owner;
    int input;
    int up;
    int down;
};

SpinEditPart& ImplOf(const TSpinEdit& spinEdit) {
    return platform_backend::Part<SpinEditPart>(spinEdit);
}

}  // namespace

TSpinEdit::TSpinEdit(TWinControl* parent)
    : TWinControl(parent, platform_backend::ControlPartPtr(new SpinEditPart(*this, parent))) {
    SetValue(0);
}

std::string TSpinEdit::Text() const {
    const int input = ImplOf(*this).input;
    return FromPage([input](char* buffer, int size) { return sf_value(input, buffer, size); });
}

void TSpinEdit::SetText(std::string_view text) {
    sf_set_value(ImplOf(*this).input, std::string(text).c_str());
    ImplOf(*this).Announce();
}

void TSpinEdit::RangeChanged() {
    // A phone's numeric keyboard may have no minus key (an iPhone's has none): where the range
    // has negative values, the text keyboard, whose digits have one.
    sf_attr(ImplOf(*this).input, "inputmode", MinValue() < 0 ? "text" : "numeric");
    ImplOf(*this).Announce();
}
