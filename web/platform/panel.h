#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A raised panel that holds controls and shows its caption centred, beneath them.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);

    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }

    /// The width of the raised edge just inside the panel's bounds, in pixels.
    int BevelWidth() const { return 1; }

private:
    std::string caption_;
    int captionElement_;
};
