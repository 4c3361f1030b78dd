/*
 * Ties each control to a page element and routes the page's events back to it by element number. A
 * part creates its element, enters itself in a shared map under that number and leaves the map
 * when destroyed, so an event for an element already gone is dropped. Setters store a value in the
 * part and then write it to the page, so the getters answer from the part; only focus is asked of
 * the page itself. Tab order is worked out container by container and handed over as a list of
 * elements.
 */
#include "platform/control.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

using platform_backend::ControlPart;
using platform_backend::Part;
using platform_detail::Px;

namespace {

// The controls' parts by element, for the page's events.
std::map<int, ControlPart*>& Parts() {
    // Built on first use, so it is there however early a control is made. It does not own the
    // parts it points to.
    static std::map<int, ControlPart*> parts;
    return parts;
}

std::string DomId(int element) {
    return "c" + std::to_string(element);
}

}  // namespace

// Elements registered through AddPart lead to the same part as the main one, so the handler is
// given the element number as well as the kind.
extern "C" EMSCRIPTEN_KEEPALIVE void sf_event(int element, int kind) {
    const auto found = Parts().find(element);
    if (found != Parts().end()) {
        ControlPart* part = found->second;
        RunHandler([part, element, kind] { part->HandleEvent(element, kind); });
    }
}

// The focus came to an element: its control's OnEnter, before anything else hears of it.
extern "C" EMSCRIPTEN_KEEPALIVE void sf_enter(int element) {
    const auto found = Parts().find(element);
    if (found == Parts().end()) {
        return;
    }
    if (auto* control = dynamic_cast<TWinControl*>(&found->second->owner);
        control && control->OnEnter) {
        RunHandler(control->OnEnter);
    }
}

namespace platform_backend {

// The parent's part must exist already, because its element number says where the new element
// goes; -1 stands for no parent.
ControlPart::ControlPart(TControl& control, TWinControl* parent, const char* tag)
    : owner(control), element(sf_create(tag, parent != nullptr ? Part(*parent).element : -1)) {
    sf_attr(element, "id", DomId(element).c_str());
    Parts()[element] = this;
}

// Every map entry of this part has to go, or a late event would reach a deleted object. The
// description's element was created outside this one, so it is destroyed separately.
ControlPart::~ControlPart() {
    Parts().erase(element);
    for (const int part : parts) {
        Parts().erase(part);
    }
    if (descriptionElement >= 0) {
        sf_destroy(descriptionElement);
    }
    sf_destroy(element);
}

void ControlPart::Place() {
    sf_style(element, "left", Px(left).c_str());
    sf_style(element, "top", Px(top).c_str());
    sf_style(element, "width", Px(width).c_str());
    sf_style(element, "height", Px(height).c_str());
}

void ControlPart::AddPart(int part) {
    parts.push_back(part);
    Parts()[part] = this;
}

void ControlPartDeleter::operator()(ControlPart* part) const {
    delete part;
}

}  // namespace platform_backend

// The numbers are stored first because the part's Place reads them from there.
void TControl::Place(int left, int top, int width, int height) {
    part_->left = left;
    part_->top = top;
    part_->width = width;
    part_->height = height;
    part_->Place();
}

int TControl::Left() const {
    return part_->left;
}
int TControl::Top() const {
    return part_->top;
}
int TControl::Width() const {
    return part_->width;
}
int TControl::Height() const {
    return part_->height;
}

void TControl::SetEnabled(bool enabled) {
    part_->enabled = enabled;
    // The mere presence of "disabled" disables an element, whatever its value, so enabling passes
    // null and not "false".
    sf_attr(part_->FocusElement(), "disabled", enabled ? nullptr : "");
}
bool TControl::Enabled() const {
    return part_->enabled;
}

void TControl::SetAccessibleName(std::string_view name) {
    part_->accessibleName = name;
    sf_attr(part_->FocusElement(), "aria-label", part_->accessibleName.c_str());
}

std::string TControl::AccessibleName() const {
    return part_->accessibleName;
}

void TControl::SetHint(std::string_view hint) {
    part_->hint = hint;
    // An empty title would still hide the tooltip of an enclosing element, so an empty hint passes
    // null.
    sf_attr(part_->element, "title", part_->hint.empty() ? nullptr : part_->hint.c_str());
}

std::string TControl::Hint() const {
    return part_->hint;
}

void TControl::SetAccessibleDescription(std::string_view description) {
    ControlPart& part = *part_;
    part.accessibleDescription = description;
    // A hidden element of its own holds the text: aria-describedby reads hidden text too.
    if (part.descriptionElement < 0) {
        // Created with the first description and reused for later ones; the part's destructor
        // removes it.
        part.descriptionElement = sf_create("span", -2);  // in the page's hidden texts
        sf_attr(part.descriptionElement, "id", DomId(part.descriptionElement).c_str());
        sf_attr(part.descriptionElement, "hidden", "");
    }
    sf_text(part.descriptionElement, part.accessibleDescription.c_str());
    // The reference made anew: Chromium's AT-SPI tree reads a described-by text again only
    // when the attribute changes, not when the text it points to does.
    sf_attr(part.FocusElement(), "aria-describedby", nullptr);
    sf_attr(part.FocusElement(), "aria-describedby", DomId(part.descriptionElement).c_str());
}

std::string TControl::AccessibleDescription() const {
    return part_->accessibleDescription;
}

void TControl::SetAccessibleRole(TAccessibleRole role) {
    // The form's element is the page's main landmark, and a notification is the page's
    // status region: their elements say so themselves.
    switch (role) {
        case TAccessibleRole::Grouping:
            sf_attr(part_->element, "role", "group");
            break;
        case TAccessibleRole::Image:
            sf_attr(part_->element, "role", "img");
            break;
        case TAccessibleRole::Window:
        case TAccessibleRole::Notification:
            break;
    }
}

TWinControl::TWinControl(TWinControl* parent, platform_backend::ControlPartPtr part)
    : TControl(parent, std::move(part)) {}

void TWinControl::SetFocus() {
    sf_focus(part_->FocusElement());
}

bool TWinControl::Focused() const {
    return sf_focused(part_->FocusElement()) != 0;
}

bool TWinControl::TabStop() const {
    return part_->TabStop();
}

// Null when the sequence is empty or everything in it is disabled, so the caller has to test the
// result.
TWinControl* TWinControl::FirstTabStop() {
    for (TWinControl* stop : TabSequence()) {
        if (stop->Enabled()) {
            return stop;
        }
    }
    return nullptr;
}

// The sort key is tab order, then 0 for a label or 1 for the control, then the position in
// controls_. An edit with tab order 2 gets (2, 1, i) and its label (2, 0, j), so the label comes
// first even when it was added later.
void TWinControl::UpdateTabOrder() {
    // Controls that take no focus first (the field), then by tab order, each label just before
    // the control it names.
    std::vector<std::tuple<int, int, std::size_t, TControl*>> order;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        TControl* control = controls_[i];
        if (auto* win = dynamic_cast<TWinControl*>(control)) {
            order.emplace_back(win->TabOrder(), 1, i, control);
            // Each child orders its own children, since tab orders are compared only within one
            // parent.
            win->UpdateTabOrder();
        } else if (TWinControl* labelled = Part(*control).Labels();
                   labelled != nullptr && labelled->Parent() == this) {
            // A label whose control sits in another container has no place beside it here and
            // falls to the -1 group.
            order.emplace_back(labelled->TabOrder(), 0, i, control);
        } else {
            order.emplace_back(-1, 0, i, control);
        }
    }
    // The position is unique, so no two keys are equal and the result is fixed although std::sort
    // is not stable.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    std::vector<int> elements;
    for (const auto& entry : order) {
        elements.push_back(Part(*std::get<3>(entry)).element);
    }
    sf_order(part_->element, elements.data(), static_cast<int>(elements.size()));
}
