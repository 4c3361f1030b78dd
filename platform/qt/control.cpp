#include "platform/control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "platform/qt/control_part.h"
#include "platform/qt/event_watcher.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/widget.h"

namespace {

// The widget carries its role, so that the factory below knows it from the widget alone.
constexpr char kRoleProperty[] = "simulationsfeldAccessibleRole";

QAccessible::Role QtRole(int role) {
    switch (static_cast<TAccessibleRole>(role)) {
        case TAccessibleRole::Window:
            return QAccessible::Window;
        case TAccessibleRole::Grouping:
            return QAccessible::Grouping;
        case TAccessibleRole::Image:
            return QAccessible::Graphic;
        case TAccessibleRole::Notification:
            return QAccessible::Notification;
    }
    return QAccessible::Client;
}

// Qt's standard interface for the widget with the role the control asked for: a plain
// QWidget is a filler to Qt, a QFrame a frame, both window roles to a screen reader.
QAccessibleInterface* AccessibleWithRole(const QString& /*className*/, QObject* object) {
    if (!object->isWidgetType()) {
        return nullptr;
    }
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QtRole(role.toInt()));
}

}  // namespace

namespace platform_backend {

ControlPart::~ControlPart() {
    for (platform_detail::EventWatcher* watcher : watchers) {
        delete watcher;
    }
    delete widget;
}

void ControlPartDeleter::operator()(ControlPart* part) const {
    delete part;
}

}  // namespace platform_backend

QWidget* platform_qt::Widget(const TControl& control) {
    return platform_backend::Part(control).widget;
}

void TControl::Place(int left, int top, int width, int height) {
    part_->widget->setGeometry(left, top, width, height);
}

int TControl::Left() const {
    return part_->widget->x();
}
int TControl::Top() const {
    return part_->widget->y();
}
int TControl::Width() const {
    return part_->widget->width();
}
int TControl::Height() const {
    return part_->widget->height();
}

void TControl::SetEnabled(bool enabled) {
    part_->widget->setEnabled(enabled);
}
bool TControl::Enabled() const {
    return part_->widget->isEnabled();
}

void TControl::SetAccessibleName(std::string_view name) {
    part_->widget->setAccessibleName(platform_detail::ToQString(name));
}

std::string TControl::AccessibleName() const {
    return part_->widget->accessibleName().toStdString();
}

void TControl::SetAccessibleDescription(std::string_view description) {
    const QString text = platform_detail::ToQString(description);
    // Only a new text raises the change event: a screen reader would say the same one again.
    if (text != part_->widget->accessibleDescription()) {
        part_->widget->setAccessibleDescription(text);
    }
}

std::string TControl::AccessibleDescription() const {
    return part_->widget->accessibleDescription().toStdString();
}

void TControl::SetHint(std::string_view hint) {
    part_->widget->setToolTip(platform_detail::ToQString(hint));
}

std::string TControl::Hint() const {
    return part_->widget->toolTip().toStdString();
}

void TControl::SetAccessibleRole(TAccessibleRole role) {
    // Installed once; Qt asks the factories installed last first.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleWithRole);
        return true;
    }();
    static_cast<void>(installed);
    part_->widget->setProperty(kRoleProperty, static_cast<int>(role));
}

TWinControl::TWinControl(TWinControl* parent, platform_backend::ControlPartPtr part)
    : TControl(parent, std::move(part)) {
    QWidget* widget = platform_qt::Widget(*this);
    // Realigns the children whenever Qt resizes the container, the user resizing the window
    // included.
    part_->watchers.push_back(
        new platform_detail::EventWatcher(widget, QEvent::Resize, [this] { AlignControls(); }));
    // Qt delivers the focus-in event before it tells a screen reader of the focus.
    part_->watchers.push_back(new platform_detail::EventWatcher(widget, QEvent::FocusIn, [this] {
        if (OnEnter) {
            RunHandler(OnEnter);
        }
    }));
}

void TWinControl::SetFocus() {
    platform_qt::Widget(*this)->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return platform_qt::Widget(*this)->hasFocus();
}

bool TWinControl::TabStop() const {
    return (platform_qt::Widget(*this)->focusPolicy() & Qt::TabFocus) != 0;
}

void TWinControl::UpdateTabOrder() {
    const std::vector<TWinControl*> sequence = TabSequence();
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        QWidget::setTabOrder(platform_qt::Widget(*sequence[i - 1]),
                             platform_qt::Widget(*sequence[i]));
    }
}

TWinControl* TWinControl::FirstTabStop() {
    for (TWinControl* stop : TabSequence()) {
        QWidget* widget = platform_qt::Widget(*stop);
        if (widget->isEnabled() && widget->isVisibleTo(platform_qt::Widget(*this))) {
            return stop;
        }
    }
    return nullptr;
}
