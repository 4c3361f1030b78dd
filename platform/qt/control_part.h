#pragma once
// The desktop backend's side of a control: its Qt widget.

#include <vector>

#include "platform/control.h"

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

}  // namespace platform_backend

namespace platform_qt {

/// A control's part for `widget`.
inline platform_backend::ControlPartPtr PartOf(QWidget* widget) {
    return platform_backend::ControlPartPtr(new platform_backend::ControlPart(widget));
}

}  // namespace platform_qt
