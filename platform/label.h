#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A line of static text. It takes no focus and no input. Its width and height follow the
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
};
