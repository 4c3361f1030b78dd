#pragma once
// The browser backend's part of a control that shows a caption in an element of its own: the
// panel, the label, the button.

#include <string>

#include "platform/web/control_part.h"

namespace platform_web {

// A caption in an element of its own: the panel's, the label's, the button's.
struct CaptionPart : platform_backend::ControlPart {
    CaptionPart(TControl& control, TWinControl* parent, const char* tag)
        : ControlPart(control, parent, tag) {}

    std::string caption;
};

inline CaptionPart& CaptionOf(const TControl& control) {
    return static_cast<CaptionPart&>(control.Part());
}

}  // namespace platform_web
