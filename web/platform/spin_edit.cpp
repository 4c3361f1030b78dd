#include "platform/spin_edit.h"

#include <vector>

#include "platform/dom.h"
#include "platform/integer_text.h"

using namespace platform_detail;

TSpinEdit::TSpinEdit(TWinControl* parent)
    : TWinControl(parent, "div"),
      input_(sf_create("input", Element())),
      up_(sf_create("span", Element())),
      down_(sf_create("span", Element())) {
    sf_attr(Element(), "class", "spin");
    sf_attr(input_, "id", ("c" + std::to_string(input_)).c_str());
    sf_attr(input_, "type", "text");  // a number input would refuse and reparse the text
    sf_attr(input_, "inputmode", "numeric");
    sf_attr(input_, "autocomplete", "off");
    sf_attr(input_, "spellcheck", "false");
    sf_attr(input_, "role", "spinbutton");
    // The arrows are for the mouse; the keyboard has Up and Down, a screen reader the
    // spin button's own increment and decrement.
    for (const int arrow : {up_, down_}) {
        sf_attr(arrow, "aria-hidden", "true");
        sf_attr(arrow, "class", arrow == up_ ? "up" : "down");
    }
    AddPart(input_);
    AddPart(up_);
    AddPart(down_);
    sf_listen(input_, kFocus | kBlur | kInput | kStepUp | kStepDown);
    sf_listen(up_, kClick);
    sf_listen(down_, kClick);
    SetValue(0);
}

void TSpinEdit::SetMinValue(int minValue) {
    range_.minValue = minValue;
    Announce();
}

void TSpinEdit::SetMaxValue(int maxValue) {
    range_.maxValue = maxValue;
    Announce();
}

std::optional<int> TSpinEdit::ParseInteger(std::string_view text) {
    return ParseIntegerText(text);
}

int TSpinEdit::Value() const {
    return range_.ValueOf(Text());
}

void TSpinEdit::SetValue(int value) {
    SetText(range_.TextOf(value));
}

std::string TSpinEdit::Text() const {
    char small[64];
    const int length = sf_value(input_, small, sizeof small);
    if (length < static_cast<int>(sizeof small)) {
        return std::string(small, static_cast<std::size_t>(length));
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    sf_value(input_, large.data(), length + 1);
    return std::string(large.data(), static_cast<std::size_t>(length));
}

void TSpinEdit::SetText(std::string_view text) {
    sf_set_value(input_, std::string(text).c_str());
    Announce();
}

void TSpinEdit::StepBy(int steps) {
    SetText(range_.Stepped(Text(), steps));
    sf_select(input_);
}

int TSpinEdit::CommitValue() {
    ClampText();
    return Value();
}

void TSpinEdit::ClampText() {
    if (const std::optional<std::string> text = range_.Committed(Text())) {
        SetText(*text);
    }
}

void TSpinEdit::Announce() {
    sf_attr(input_, "aria-valuemin", std::to_string(range_.minValue).c_str());
    sf_attr(input_, "aria-valuemax", std::to_string(range_.maxValue).c_str());
    sf_attr(input_, "aria-valuenow", std::to_string(Value()).c_str());
    // The text as typed when it is no integer: what the screen reader should read back.
    const std::string text = Text();
    sf_attr(input_, "aria-valuetext", ParseInteger(text) ? nullptr : text.c_str());
}

void TSpinEdit::HandleEvent(int element, int kind) {
    if (kind == kClick) {
        // An arrow: the focus goes to the text, as a click on the desktop's arrows gives it.
        sf_focus(input_);
        StepBy(element == up_ ? 1 : -1);
        return;
    }
    switch (kind) {
        case kFocus:
            sf_select(input_);  // typing replaces the value
            break;
        case kBlur:
            ClampText();
            break;
        case kInput:
            Announce();
            break;
        case kStepUp:
            StepBy(1);
            break;
        case kStepDown:
            StepBy(-1);
            break;
        default:
            break;
    }
}
