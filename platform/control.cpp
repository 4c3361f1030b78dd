// What every backend's controls share: the tree of controls, the alignment and the tab order.
#include "platform/control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TControl::TControl(TWinControl* parent, platform_backend::ControlPartPtr part)
    : parent_(parent), part_(std::move(part)) {
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
    }
}

// The controls of a form are its members, destroyed before the form: the backend's part of
// this control is still ours here, the parent's has not taken it with it.
TControl::~TControl() {
    if (parent_ != nullptr) {
        std::erase(parent_->controls_, this);
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    Place(left, top, width, height);
    if (align_ != alNone && parent_ != nullptr) {
        parent_->AlignControls();
    }
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_ != nullptr) {
        parent_->AlignControls();
    }
}

TWinControl::~TWinControl() {
    // Destroying the backend's part destroys the children's widgets or elements with it,
    // under the controls that still own them: each would fail later, in its own destructor.
    // The rule is children first (a form declares its controls after their parents); broken,
    // it stops here, at the cause, in every build.
    if (!controls_.empty()) {
        std::fprintf(stderr,
                     "TWinControl destroyed before its %zu child control(s): destroy the "
                     "children first\n",
                     controls_.size());
        std::abort();
    }
}

void TWinControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    TWinControl* root = this;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    root->UpdateTabOrder();
}

void TWinControl::AlignControls() {
    if (aligning_) {
        return;  // placing a child must not realign the parent from within
    }
    aligning_ = true;
    int right = Width();  // the client area's right edge, exclusive
    const int height = std::max(Height(), 0);
    for (TControl* control : controls_) {
        if (control->Align() == alRight) {
            const int width = control->Width();
            control->Place(right - width, 0, width, height);
            right -= width;
        }
    }
    for (TControl* control : controls_) {
        if (control->Align() == alClient) {
            control->Place(0, 0, std::max(right, 0), height);
        }
    }
    aligning_ = false;
}

std::vector<TWinControl*> TWinControl::TabSequence() const {
    std::vector<TWinControl*> sequence;
    CollectTabStops(sequence);
    return sequence;
}

void TWinControl::CollectTabStops(std::vector<TWinControl*>& stops) const {
    std::vector<TWinControl*> children;
    for (TControl* control : controls_) {
        if (auto* child = dynamic_cast<TWinControl*>(control)) {
            children.push_back(child);
        }
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : children) {
        if (child->TabStop()) {
            stops.push_back(child);
        }
        child->CollectTabStops(stops);
    }
}
