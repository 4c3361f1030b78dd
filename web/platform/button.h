#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/notify_event.h"

/// A push button (<button>). A click, when it is enabled, moves the focus to it (so a spin edit
/// being left clamps its text) and then runs OnClick.
class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);

    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }

    TNotifyEvent OnClick;

    /// Clicks the button as the user would; a disabled button does nothing.
    void Click();

    void HandleEvent(int element, int kind) override;

private:
    std::string caption_;
};
