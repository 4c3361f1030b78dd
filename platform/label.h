#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A line of static text. It takes no focus and no input; a screen reader reads its caption
/// as its name, and as the label of its FocusControl. Its width and height follow the
/// caption in the current font from its Left and Top (AutoSize, the platform's default,
/// which the window keeps), so a font wider than the designed one does not cut the caption
/// off.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    /// The text shown.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// Whether the size follows the caption: always, as the window's labels need.
    bool AutoSize() const { return true; }

    /// The control the caption labels, nullptr for none: a screen reader names it with the
    /// caption (labelled-by) and the label as its label (label-for).
    void SetFocusControl(TWinControl* control);
    TWinControl* FocusControl() const { return focusControl_; }

private:
    TWinControl* focusControl_ = nullptr;
};
