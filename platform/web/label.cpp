#include "platform/label.h"

#include "platform/web/caption_part.h"
#include "platform/web/dom.h"

using namespace platform_detail;
using platform_web::CaptionOf;
using platform_web::CaptionPart;

namespace {

// A <label> for its focus control, so that a screen reader names the control by it and a
// click on it focuses the control.
struct LabelPart final : CaptionPart {
    LabelPart(TLabel& label, TWinControl* parent) : CaptionPart(label, parent, "label") {}

    // AutoSize: the caption's own width and height from Left and Top.
    void Place() override {
        sf_style(element, "left", Px(left).c_str());
        sf_style(element, "top", Px(top).c_str());
    }

    TWinControl* Labels() const override { return static_cast<TLabel&>(owner).FocusControl(); }
};

}  // namespace

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, platform_backend::ControlPartPtr(new LabelPart(*this, parent))) {}

void TLabel::SetCaption(std::string_view caption) {
    CaptionOf(*this).SetCaption(caption);
}

std::string TLabel::Caption() const {
    return CaptionOf(*this).caption;
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control != nullptr) {
        sf_attr(platform_web::ElementOf(*this), "for",
                ("c" + std::to_string(platform_backend::Part(*control).FocusElement())).c_str());
    } else {
        sf_attr(platform_web::ElementOf(*this), "for", nullptr);
    }
}
