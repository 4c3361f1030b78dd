#include "platform/announcement.h"

#include <QWidget>

#include "platform/detail/qt_string.h"

TAnnouncement::TAnnouncement(TWinControl* parent)
    : TControl(parent, new QWidget(parent->Widget())) {
    SetAccessibleRole(TAccessibleRole::Notification);
    // Nothing to see and nothing to click or focus: the message is for the screen reader.
    Widget()->setGeometry(0, 0, 0, 0);
    Widget()->setFocusPolicy(Qt::NoFocus);
    Widget()->hide();
}

void TAnnouncement::Announce(std::string_view message) {
    // Orca 43 speaks a notification when it is shown, and only then; a new name on a
    // notification already shown it does not say. Hidden and shown again, the same message
    // is heard again too.
    QWidget* widget = Widget();
    widget->hide();
    widget->setAccessibleName(platform_detail::ToQString(message));
    widget->show();
}

std::string TAnnouncement::Message() const {
    return Widget()->accessibleName().toStdString();
}
