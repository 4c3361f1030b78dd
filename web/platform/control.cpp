/*
 * Ties each control to elements of the page through integer handles. The constructor creates the
 * element and enters its handle in one shared map; the page's events look the control up there and
 * run its handler through Application.CallHandler. Setters keep the value here and write it to the
 * element, so getters need not ask the page. UpdateTabOrder works on the list of children that the
 * constructors fill, so it has to run after the children exist.
 */
#include "platform/control.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/application.h"
#include "platform/dom.h"
#include "platform/label.h"

using platform_detail::Px;

namespace {

// The controls by element, for the page's events.
std::map<int, TControl*>& Controls() {
    // Built at first use, so it is ready for whichever control is constructed first.
    static std::map<int, TControl*> controls;
    return controls;
}

std::string DomId(int element) {
    return "c" + std::to_string(element);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sf_event(int element, int kind) {
    // A handle whose control has been destroyed is no longer in the map, and its event is dropped.
    const auto found = Controls().find(element);
    if (found != Controls().end()) {
        TControl* control = found->second;
        Application.CallHandler([control, element, kind] { control->HandleEvent(element, kind); });
    }
}

// The focus came to an element: its control's OnEnter, before anything else hears of it.
extern "C" EMSCRIPTEN_KEEPALIVE void sf_enter(int element) {
    // A part's handle leads to the control that owns it, so focus on an inner input runs the outer
    // control's OnEnter.
    const auto found = Controls().find(element);
    if (found == Controls().end()) {
        return;
    }
    if (auto* control = dynamic_cast<TWinControl*>(found->second); control && control->OnEnter) {
        Application.CallHandler([control] { control->OnEnter(); });
    }
}

TControl::TControl(TWinControl* parent, const char* tag)
    : parent_(parent), element_(sf_create(tag, parent != nullptr ? parent->Element() : -1)) {
    sf_attr(element_, "id", DomId(element_).c_str());
    Controls()[element_] = this;
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
    }
}

TControl::~TControl() {
    // The handles go before the elements, so an event raised by the removal finds no control.
    Controls().erase(element_);
    for (const int part : parts_) {
        Controls().erase(part);
    }
    // The description's element was not created inside this control's, so it needs its own
    // removal.
    if (descriptionElement_ >= 0) {
        sf_destroy(descriptionElement_);
    }
    sf_destroy(element_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Place();
}

void TControl::Place() {
    sf_style(element_, "left", Px(left_).c_str());
    sf_style(element_, "top", Px(top_).c_str());
    sf_style(element_, "width", Px(width_).c_str());
    sf_style(element_, "height", Px(height_).c_str());
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // The attribute disables by being present, even with an empty text; null stands for its
    // absence.
    sf_attr(FocusElement(), "disabled", enabled ? nullptr : "");
}

void TControl::SetAccessibleName(std::string_view name) {
    accessibleName_ = name;
    sf_attr(FocusElement(), "aria-label", accessibleName_.c_str());
}

void TControl::SetAccessibleDescription(std::string_view description) {
    // The first call makes the element and links it by id; later calls change only its text.
    accessibleDescription_ = description;
    // A hidden element of its own holds the text: aria-describedby reads hidden text too.
    if (descriptionElement_ < 0) {
        descriptionElement_ = sf_create("span", -2);  // in the page's hidden texts
        sf_attr(descriptionElement_, "id", DomId(descriptionElement_).c_str());
        sf_attr(descriptionElement_, "hidden", "");
        sf_attr(FocusElement(), "aria-describedby", DomId(descriptionElement_).c_str());
    }
    sf_text(descriptionElement_, accessibleDescription_.c_str());
}

void TControl::AddPart(int element) {
    // Remembered so that the destructor can take the handle out of the map.
    parts_.push_back(element);
    Controls()[element] = this;
}

void TControl::HandleEvent(int, int) {}

void TWinControl::SetFocus() {
    sf_focus(FocusElement());
}

bool TWinControl::Focused() const {
    return sf_focused(FocusElement()) != 0;
}

void TWinControl::UpdateTabOrder() {
    // Controls that take no focus first (the field), then by tab order, each label just before
    // the control it names.
    std::vector<std::tuple<int, int, std::size_t, TControl*>> order;
    // The sort key is tab order, then 0 for a label or 1 for its control, then creation index. An
    // edit of tab order 2 created at index 2 gets (2, 1, 2); its label, created at index 3, gets
    // (2, 0, 3) and comes first.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        TControl* control = controls_[i];
        if (auto* win = dynamic_cast<TWinControl*>(control)) {
            order.emplace_back(win->TabOrder(), 1, i, control);
            win->UpdateTabOrder();
        } else if (auto* label = dynamic_cast<TLabel*>(control);
                   label != nullptr && label->FocusControl() != nullptr &&
                   label->FocusControl()->Parent() == this) {
            order.emplace_back(label->FocusControl()->TabOrder(), 0, i, control);
        } else {
            // A label whose target has another parent lands here too, since that tab order counts
            // among other siblings.
            order.emplace_back(-1, 0, i, control);
        }
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // The index settles ties in creation order, which std::sort alone would not keep.
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    std::vector<int> elements;
    for (const auto& entry : order) {
        elements.push_back(std::get<3>(entry)->Element());
    }
    sf_order(Element(), elements.data(), static_cast<int>(elements.size()));
}
