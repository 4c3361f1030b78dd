#pragma once
// The browser backend's part of a control that shows a caption in an element of its own: the
// panel, the label, the button.

#include <string>
#include <string_view>

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

namespace platform_web {

// A caption in an element of its own: the panel's, the label's, the button's.
struct CaptionPart : platform_backend::ControlPart {
    CaptionPart(TControl& control, TWinControl* parent, const char* tag)
        : ControlPart(control, parent, tag), captionElement(element) {}

    void SetCaption(std::string_view text) {
        caption = text;
        sf_text(captionElement, caption.c_str());
    }

    std::string caption;
    int captionElement;  // the element that shows it
};

inline CaptionPart& CaptionOf(const TControl& control) {
    return platform_backend::Part<CaptionPart>(control);
}

}  // namespace platform_web
