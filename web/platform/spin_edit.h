#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/integer_text.h"

/// An integer edit with up and down arrows: a text input (not a number input, which parses
/// differently and refuses text) with the desktop's rules. Its text may hold anything typed;
/// Value reads the integer in it, or MinValue when it holds none. Leaving the control
/// replaces an integer outside [MinValue, MaxValue] by the nearer bound; other text stays.
/// The arrows and the Up and Down keys step by 1. Focus by keyboard selects the text. A
/// screen reader sees a spin button with this value and range.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TWinControl* parent);

    int Value() const;
    void SetValue(int value);
    int CommitValue();

    int MinValue() const { return range_.minValue; }
    void SetMinValue(int minValue);
    int MaxValue() const { return range_.maxValue; }
    void SetMaxValue(int maxValue);

    std::string Text() const;
    void SetText(std::string_view text);

    /// The integer that a text holds: optional blanks around an optional sign and decimal
    /// digits; one beyond the range of int reads as the nearer end of it.
    static std::optional<int> ParseInteger(std::string_view text);

    int FocusElement() const override { return input_; }
    void HandleEvent(int element, int kind) override;

private:
    void StepBy(int steps);
    void ClampText();
    void Announce();  // the value and range as a spin button shows them

    int input_;
    int up_;
    int down_;
    platform_detail::IntegerRange range_;
};
