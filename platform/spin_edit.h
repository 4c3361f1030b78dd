#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/integer_text.h"

/// An integer edit with up and down arrows. Its text may hold anything typed; Value reads
/// the integer in it, or MinValue when the text is not an integer. When the control loses
/// the focus, an integer outside [MinValue, MaxValue] is replaced by the nearer bound; a
/// text that is not an integer stays as typed. The arrows and the Up and Down keys step the
/// value by 1. When the focus arrives other than by a click, the text is selected, so that
/// typing replaces it. A screen reader sees a spin button whose value and range are these,
/// which it can set (clamped) and step by 1.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TWinControl* parent);

    /// The integer the text holds (not clamped), or MinValue when it holds none.
    int Value() const;
    /// Sets the text to the value, clamped to [MinValue, MaxValue].
    void SetValue(int value);

    /// Replaces an integer outside [MinValue, MaxValue] in the text by the nearer bound, as
    /// leaving the control does, and returns Value: for a reader that must get a value in
    /// range however the text was filled (an assistive tool or code need not take the focus).
    int CommitValue();

    /// The lower bound of the range.
    int MinValue() const { return range_.minValue; }
    void SetMinValue(int minValue);
    /// The upper bound of the range.
    int MaxValue() const { return range_.maxValue; }
    void SetMaxValue(int maxValue);

    /// The text as shown and typed.
    std::string Text() const;
    void SetText(std::string_view text);

    /// The integer that a text holds: optional blanks around an optional sign and decimal
    /// digits; one beyond the range of int reads as the nearer end of it. Anything else
    /// holds none.
    static std::optional<int> ParseInteger(std::string_view text);

private:
    friend struct platform_backend::Access;  // the widget's or the element's events

    void StepBy(int steps);  // the arrows, Up and Down
    void ClampText();        // on losing the focus
    void RangeChanged();     // tells a screen reader of the new range

    platform_detail::IntegerRange range_;
};
