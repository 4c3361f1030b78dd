// What every backend's spin edit shares: the rules of its text, its range and its steps.
#include "platform/spin_edit.h"

std::optional<int> TSpinEdit::ParseInteger(std::string_view text) {
    return platform_detail::ParseIntegerText(text);
}

int TSpinEdit::Value() const {
    return range_.ValueOf(Text());
}

void TSpinEdit::SetValue(int value) {
    SetText(range_.TextOf(value));
}

void TSpinEdit::SetMinValue(int minValue) {
    range_.minValue = minValue;
    RangeChanged();
}

void TSpinEdit::SetMaxValue(int maxValue) {
    range_.maxValue = maxValue;
    RangeChanged();
}

void TSpinEdit::StepBy(int steps) {
    SetText(range_.Stepped(Text(), steps));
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
