#pragma once
// The desktop backend's side of a control, its Qt widget, and its way to what the API's classes
// keep private.

#include <vector>

#include "platform/control.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"

class QWidget;

namespace platform_detail {
class EventWatcher;
}

namespace platform_backend {

struct ControlPart {
    /// Takes ownership of `widget`.
    explicit ControlPart(QWidget* ownWidget) : widget(ownWidget) {}
    /// The watchers go first: the widget must not call back into a control that is going.
    virtual ~ControlPart();
    ControlPart(const ControlPart&) = delete;
    ControlPart& operator=(const ControlPart&) = delete;

    QWidget* widget;
    /// Owned by the widget; removed before the widget goes.
    std::vector<platform_detail::EventWatcher*> watchers;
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

namespace platform_qt {

/// A control's part for `widget`.
inline platform_backend::ControlPartPtr PartOf(QWidget* widget) {
    return platform_backend::ControlPartPtr(new platform_backend::ControlPart(widget));
}

}  // namespace platform_qt
