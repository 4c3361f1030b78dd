#pragma once
// The browser backend's side of a control, its element in the page and the events it takes,
// and its way to what the API's classes keep private.

#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"

namespace platform_backend {

struct ControlPart {
    /// Makes an element of `tag` inside the parent's (the page's root for a form).
    ControlPart(TControl& control, TWinControl* parent, const char* tag);
    virtual ~ControlPart();
    ControlPart(const ControlPart&) = delete;
    ControlPart& operator=(const ControlPart&) = delete;

    /// The element that takes the focus, the label's target and the name: the input of a spin
    /// edit, else the element itself.
    virtual int FocusElement() const { return element; }
    /// An event from the page: the element (this control's or a part's) and its kind.
    virtual void HandleEvent(int /*fromElement*/, int /*kind*/) {}
    /// Sets the element's size and place in CSS.
    virtual void Place();
    /// Whether Tab visits the control.
    virtual bool TabStop() const { return false; }
    /// The control this one labels, for the page's order: nullptr but for a label.
    virtual TWinControl* Labels() const { return nullptr; }

    /// Sends the events of an element inside this control's to HandleEvent too.
    void AddPart(int part);

    TControl& owner;
    int element;
    int left = 0, top = 0, width = 0, height = 0;
    bool enabled = true;
    std::string hint;  // the element's title
    std::string accessibleName;
    std::string accessibleDescription;
    int descriptionElement = -1;
    std::vector<int> parts;
};

/// What the backend reaches of what the API's classes keep private.
struct Access {
    static ControlPart& Part(const TControl& control) { return *control.part_; }
    static TimerPart& Part(const TTimer& timer) { return *timer.part_; }
    /// The spin edit's arrows, its Up and Down keys, and its leaving.
    static void StepBy(TSpinEdit& spinEdit, int steps) { spinEdit.StepBy(steps); }
    static void ClampText(TSpinEdit& spinEdit) { spinEdit.ClampText(); }
};

/// The part of `control`, as the part its kind of control has (`Kind`, which its
/// constructor made).
template <typename Kind = ControlPart>
Kind& Part(const TControl& control) {
    return static_cast<Kind&>(Access::Part(control));
}

}  // namespace platform_backend

namespace platform_web {

/// A control's part for an element of `tag`.
inline platform_backend::ControlPartPtr PartOf(TControl& control, TWinControl* parent,
                                               const char* tag) {
    return platform_backend::ControlPartPtr(
        new platform_backend::ControlPart(control, parent, tag));
}

/// The element of a control.
inline int ElementOf(const TControl& control) {
    return platform_backend::Part(control).element;
}

/// Shows a form, the focus on its first tab stop; the form's caption. For the application,
/// which knows its main form only as a control.
void ShowForm(const TControl& form);
std::string FormCaption(const TControl& form);

/// Copies every image's changes to the page: after each handler.
void FlushImages();

}  // namespace platform_web
