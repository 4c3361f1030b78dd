#include "platform/control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/application.h"
#include "platform/detail/event_watcher.h"
#include "platform/detail/qt_string.h"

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

TControl::TControl(TWinControl* parent, QWidget* widget) : parent_(parent), widget_(widget) {
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
    }
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        std::erase(parent_->controls_, this);
    }
    // The controls of a form are its members, destroyed before the form: the widget is
    // still ours here, its Qt parent has not deleted it.
    delete widget_;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
    if (align_ != alNone && parent_ != nullptr) {
        parent_->AlignControls();
    }
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_ != nullptr) {
        parent_->AlignControls();
    }
}

void TControl::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}
bool TControl::Enabled() const {
    return widget_->isEnabled();
}

void TControl::SetAccessibleName(std::string_view name) {
    widget_->setAccessibleName(platform_detail::ToQString(name));
}

std::string TControl::AccessibleName() const {
    return widget_->accessibleName().toStdString();
}

void TControl::SetAccessibleDescription(std::string_view description) {
    const QString text = platform_detail::ToQString(description);
    // Only a new text raises the change event: a screen reader would say the same one again.
    if (text != widget_->accessibleDescription()) {
        widget_->setAccessibleDescription(text);
    }
}

std::string TControl::AccessibleDescription() const {
    return widget_->accessibleDescription().toStdString();
}

void TControl::SetAccessibleRole(TAccessibleRole role) {
    // Installed once; Qt asks the factories installed last first.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleWithRole);
        return true;
    }();
    static_cast<void>(installed);
    widget_->setProperty(kRoleProperty, static_cast<int>(role));
}

TWinControl::TWinControl(TWinControl* parent, QWidget* widget)
    : TControl(parent, widget),
      // Realigns the children whenever Qt resizes the container, the user resizing the
      // window included.
      resizeWatcher_(
          new platform_detail::EventWatcher(widget, QEvent::Resize, [this] { AlignControls(); })),
      // Qt delivers the focus-in event before it tells a screen reader of the focus.
      focusWatcher_(new platform_detail::EventWatcher(widget, QEvent::FocusIn, [this] {
          if (OnEnter) {
              Application.CallHandler(OnEnter);
          }
      })) {}

// The watchers go first: the widget outlives this part of the object by a little, and
// must not call back into it.
TWinControl::~TWinControl() {
    // Deleting the widget deletes the children's widgets and watchers with it, under the
    // controls that still own them: each would fail later, in its own destructor. The rule
    // is children first (a form declares its controls after their parents); broken, it
    // stops here, at the cause, in every build.
    if (!controls_.empty()) {
        std::fprintf(stderr,
                     "TWinControl destroyed before its %zu child control(s): destroy the "
                     "children first\n",
                     controls_.size());
        std::abort();
    }
    delete resizeWatcher_;
    delete focusWatcher_;
}

void TWinControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    TWinControl* root = this;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    root->UpdateTabOrder();
}

void TWinControl::SetFocus() {
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return Widget()->hasFocus();
}

void TWinControl::AlignControls() {
    if (aligning_) {
        return;  // placing a child must not realign the parent from within
    }
    aligning_ = true;
    QRect client = Widget()->rect();
    for (TControl* control : controls_) {
        if (control->Align() == alRight) {
            const int width = control->Width();
            control->Widget()->setGeometry(client.right() + 1 - width, client.top(), width,
                                           client.height());
            client.setRight(client.right() - width);
        }
    }
    for (TControl* control : controls_) {
        if (control->Align() == alClient) {
            control->Widget()->setGeometry(client.left(), client.top(), std::max(client.width(), 0),
                                           std::max(client.height(), 0));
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
        if ((child->Widget()->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(child);
        }
        child->CollectTabStops(stops);
    }
}

void TWinControl::UpdateTabOrder() {
    const std::vector<TWinControl*> sequence = TabSequence();
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        QWidget::setTabOrder(sequence[i - 1]->Widget(), sequence[i]->Widget());
    }
}

TWinControl* TWinControl::FirstTabStop() {
    for (TWinControl* stop : TabSequence()) {
        if (stop->Widget()->isEnabled() && stop->Widget()->isVisibleTo(Widget())) {
            return stop;
        }
    }
    return nullptr;
}
