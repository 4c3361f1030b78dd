#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A raised panel that holds controls and shows its caption centred.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);

    /// The text drawn in the middle of the panel, beneath any control placed there.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// The width of the raised edge drawn just inside the panel's bounds, in pixels.
    int BevelWidth() const;
};
