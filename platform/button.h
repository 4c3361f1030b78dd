#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/notify_event.h"

/// A push button. Clicking it, when it is enabled, first moves the keyboard focus to it (so a
/// spin edit being left clamps its text) and then runs OnClick; a disabled button takes
/// neither the click nor the focus.
class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);

    /// The text on the button.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// Run when the button is clicked, by mouse, keyboard or an assistive technology.
    TNotifyEvent OnClick;

    /// Clicks the button as the user would: when it is enabled, the focus moves to it and
    /// OnClick runs; a disabled button does nothing.
    void Click();
};
