#pragma once
// The browser's platform layer: the same controls as the desktop's, each over one element of
// the page (web/platform/dom.js makes and changes them).

#include <string>
#include <string_view>
#include <vector>

#include "platform/notify_event.h"

class TWinControl;

/// How a control follows its parent's client area when the parent is resized.
enum TAlign {
    alNone,   ///< keeps its bounds
    alRight,  ///< keeps its width, fills the height at the parent's right edge
    alClient  ///< fills what the other aligned controls leave
};

/// What a screen reader reports a control as.
enum class TAccessibleRole {
    Window,    ///< the page's main landmark
    Grouping,  ///< a group of controls
    Image      ///< a picture
};

/// A visible control: one element of the page, placed in its parent's client area.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    /// Places the control, in CSS pixels in the parent's client area.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }      ///< in pixels from the parent's left edge
    int Top() const { return top_; }        ///< in pixels from the parent's top edge
    int Width() const { return width_; }    ///< in pixels
    int Height() const { return height_; }  ///< in pixels

    /// Kept for the window definition: the page has the definition's size and never resizes.
    void SetAlign(TAlign align) { align_ = align; }
    TAlign Align() const { return align_; }

    /// Whether the control takes input; a disabled control takes neither clicks nor focus.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    /// The name a screen reader says for the control (aria-label).
    void SetAccessibleName(std::string_view name);
    std::string AccessibleName() const { return accessibleName_; }

    /// What a screen reader says about the control beyond its name (aria-describedby).
    virtual void SetAccessibleDescription(std::string_view description);
    std::string AccessibleDescription() const { return accessibleDescription_; }

    TWinControl* Parent() const { return parent_; }

    /// The element's handle in the page.
    int Element() const { return element_; }
    /// The element that takes the focus, the label's target and the name: the input of a spin
    /// edit, else the element itself.
    virtual int FocusElement() const { return element_; }

    /// An event from the page: the element (this control's or a part's) and its kind.
    virtual void HandleEvent(int element, int kind);

protected:
    /// Makes an element of `tag` inside the parent's (the page's root for a form).
    TControl(TWinControl* parent, const char* tag);

    /// Sets the element's size and place in CSS.
    virtual void Place();

    /// Sends the events of an element inside this control's to HandleEvent too.
    void AddPart(int element);

private:
    TWinControl* parent_;
    int element_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool enabled_ = true;
    std::string accessibleName_;
    std::string accessibleDescription_;
    int descriptionElement_ = -1;
    std::vector<int> parts_;
};

/// A control that can take the keyboard focus and hold other controls.
class TWinControl : public TControl {
public:
    /// The control's place in its parent's tab order; the page's order of elements follows it.
    void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
    int TabOrder() const { return tabOrder_; }

    /// Moves the keyboard focus to the control.
    void SetFocus();
    /// Whether the control has the keyboard focus.
    bool Focused() const;

    /// Run when the control receives the keyboard focus, so that what it says can be brought
    /// up to date before a screen reader reads it.
    TNotifyEvent OnEnter;

    /// The controls placed in this one, in order of creation.
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    TWinControl(TWinControl* parent, const char* tag) : TControl(parent, tag) {}

    /// Orders the elements of this control and those inside it as the tab order goes, each
    /// label just before the control it labels: keyboard and screen reader follow that order.
    void UpdateTabOrder();

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    int tabOrder_ = 0;
};
