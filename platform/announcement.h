#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A message for a screen reader, heard wherever the keyboard focus is: an accessible
/// notification that draws nothing (it has no size) and is shown anew with each message.
/// Screen readers speak a notification when it is shown, and keep it in their list of
/// notifications; a change of a control's name or description they speak only for the
/// focused control, if at all.
class TAnnouncement : public TControl {
public:
    explicit TAnnouncement(TWinControl* parent);

    /// Tells a screen reader the message now, even when it is the same as the last one.
    void Announce(std::string_view message);

    /// The last message, empty before the first.
    std::string Message() const;
};
