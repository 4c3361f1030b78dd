#include "platform/panel.h"

#include "platform/web/caption_part.h"
#include "platform/web/dom.h"

using namespace platform_detail;
using platform_web::CaptionOf;
using platform_web::CaptionPart;

namespace {

// A raised panel; its caption beneath the controls, seen by nobody.
struct PanelPart final : CaptionPart {
    PanelPart(TControl& panel, TWinControl* parent) : CaptionPart(panel, parent, "div") {
        captionElement = sf_create("span", element);
        sf_attr(element, "class", "panel");
        sf_attr(captionElement, "class", "caption");
        sf_attr(captionElement, "aria-hidden", "true");
    }
};

}  // namespace

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, platform_backend::ControlPartPtr(new PanelPart(*this, parent))) {
    SetAccessibleRole(TAccessibleRole::Grouping);
}

void TPanel::SetCaption(std::string_view caption) {
    CaptionOf(*this).SetCaption(caption);
}

std::string TPanel::Caption() const {
    return CaptionOf(*this).caption;
}

// The page's panels have the desktop's bevel of one pixel.
int TPanel::BevelWidth() const {
    return 1;
}
