#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A line of static text. It takes no focus and no input; a screen reader reads its caption
/// as its name. Its width and height follow the caption in the current font from its Left and
/// Top (AutoSize, the platform's default, which the window keeps), so a font wider than the
/// designed one does not cut the caption off.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    /// The text shown.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// Whether the size follows the caption: always, as the window's labels need.
    bool AutoSize() const { return true; }

    /// The control the caption labels, nullptr for none: on the page a click on the caption
    /// focuses it. The control's own accessible name begins with the caption (label in name),
    /// so the desktop ties the two by no relation: a screen reader would say the label before
    /// the name, the caption twice.
    void SetFocusControl(TWinControl* control);
    TWinControl* FocusControl() const { return focusControl_; }

private:
    TWinControl* focusControl_ = nullptr;
};
