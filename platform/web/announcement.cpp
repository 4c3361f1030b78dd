#include "platform/announcement.h"

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

// The page's status region (aria-live) says each message; the element of its own only holds
// the last one, out of sight.
TAnnouncement::TAnnouncement(TWinControl* parent)
    : TControl(parent, platform_web::PartOf(*this, parent, "span")) {
    sf_style(platform_web::ElementOf(*this), "display", "none");
}

void TAnnouncement::Announce(std::string_view message) {
    SetAccessibleName(message);
    // Emptied first, so that a message the same as the last one is news again.
    sf_status("");
    sf_status(std::string(message).c_str());
}

std::string TAnnouncement::Message() const {
    return AccessibleName();
}
