#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A line of static text: a <label> for its FocusControl, so that a screen reader names the
/// control by it and a click on it focuses the control. Its size follows the caption.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }

    bool AutoSize() const { return true; }

    void SetFocusControl(TWinControl* control);
    TWinControl* FocusControl() const { return focusControl_; }

protected:
    void Place() override;

private:
    std::string caption_;
    TWinControl* focusControl_ = nullptr;
};
