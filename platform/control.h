#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notify_event.h"

class TWinControl;

// Each class of the API keeps its backend's state in a part: a struct of platform_backend,
// declared with the class and defined by each backend in its own folder, held in a private
// member. The backend reaches what the classes keep private (the parts, and what its widgets
// or elements call back on) through Access, a friend of each such class that each backend
// defines in its folder too; nothing else can.
namespace platform_backend {
struct Access;
// The backend's side of a control: its widget on the desktop, its element in the page
// (platform/qt/control_part.h, platform/web/control_part.h), of which each kind of control
// may have a part of its own.
struct ControlPart;
struct ControlPartDeleter {
    void operator()(ControlPart* part) const;
};
using ControlPartPtr = std::unique_ptr<ControlPart, ControlPartDeleter>;
}  // namespace platform_backend

/// How a control follows its parent's client area when the parent is resized.
enum TAlign {
    alNone,   ///< keeps its bounds
    alRight,  ///< keeps its width, fills the height at the parent's right edge
    alClient  ///< fills what the other aligned controls leave
};

/// What a screen reader reports a control as, where the backend would go by the widget's or
/// the element's kind.
enum class TAccessibleRole {
    Window,        ///< a top-level window (AT-SPI: frame), the page's main landmark
    Grouping,      ///< a group of controls (AT-SPI: panel)
    Image,         ///< a picture (AT-SPI: image)
    Notification,  ///< a message shown to the user (AT-SPI: notification)
};

/// A visible control: the adapter over one widget of the desktop or one element of the page,
/// placed in a parent's client area.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    /// Places the control, in pixels in the parent's client area.
    void SetBounds(int left, int top, int width, int height);
    int Left() const;    ///< in pixels from the parent's left edge
    int Top() const;     ///< in pixels from the parent's top edge
    int Width() const;   ///< current width in pixels
    int Height() const;  ///< current height in pixels

    /// Sets how the control follows its parent's size and realigns the parent.
    void SetAlign(TAlign align);
    TAlign Align() const { return align_; }

    /// Whether the control takes input; a disabled control takes neither clicks nor focus.
    void SetEnabled(bool enabled);
    bool Enabled() const;

    /// The name a screen reader says for the control.
    void SetAccessibleName(std::string_view name);
    std::string AccessibleName() const;

    /// What a screen reader says about the control beyond its name; setting a new one tells
    /// the screen reader that it changed.
    void SetAccessibleDescription(std::string_view description);
    std::string AccessibleDescription() const;

    /// The tooltip: shown while the pointer rests on the control (in the page, the element's
    /// title); empty for none.
    void SetHint(std::string_view hint);
    std::string Hint() const;

    /// The parent control, nullptr for a form.
    TWinControl* Parent() const { return parent_; }

protected:
    /// Takes ownership of `part`, which the backend has made inside the parent's (or as a
    /// window of its own when `parent` is nullptr).
    TControl(TWinControl* parent, platform_backend::ControlPartPtr part);

    /// Sets what a screen reader reports the control as; call it in the constructor, before
    /// a screen reader has asked.
    void SetAccessibleRole(TAccessibleRole role);

private:
    friend class TWinControl;
    friend struct platform_backend::Access;
    /// Moves and sizes the widget or element, without realigning anything.
    void Place(int left, int top, int width, int height);

    TWinControl* parent_;
    platform_backend::ControlPartPtr part_;
    TAlign align_ = alNone;
};

/// A control that can take the keyboard focus and hold other controls.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    /// The control's place in its parent's tab order: the controls of one parent are
    /// visited in increasing TabOrder, each container's controls right after the container.
    void SetTabOrder(int tabOrder);
    int TabOrder() const { return tabOrder_; }

    /// Moves the keyboard focus to the control.
    void SetFocus();
    /// Whether the control has the keyboard focus.
    bool Focused() const;

    /// Run when the control receives the keyboard focus, before a screen reader hears of
    /// the move, so that what the control says can still be brought up to date.
    TNotifyEvent OnEnter;

    /// The controls placed in this one, in order of creation.
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    TWinControl(TWinControl* parent, platform_backend::ControlPartPtr part);

    /// Lays out the aligned child controls in the client area: alRight first, in order of
    /// creation from the right edge inwards, then alClient in what is left.
    void AlignControls();

    /// Puts the backend's focus order of this control's window after the TabOrder values.
    void UpdateTabOrder();

    /// The first control of the tab order that can take the focus now, or nullptr.
    TWinControl* FirstTabStop();

    /// The controls inside this one that take the focus by Tab, in tab order.
    std::vector<TWinControl*> TabSequence() const;

private:
    friend class TControl;
    void CollectTabStops(std::vector<TWinControl*>& stops) const;
    /// Whether the control is visited by Tab at all.
    bool TabStop() const;

    std::vector<TControl*> controls_;  // children, in order of creation
    int tabOrder_ = 0;
    bool aligning_ = false;
};
