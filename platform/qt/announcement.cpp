#include "platform/announcement.h"

#include <QWidget>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/system_announcement.h"
#include "platform/qt/widget.h"

TAnnouncement::TAnnouncement(TWinControl* parent)
    : TControl(parent, platform_qt::PartOf(new QWidget(platform_qt::Widget(*parent)))) {
    SetAccessibleRole(TAccessibleRole::Notification);
    // Nothing to see and nothing to click or focus: the message is for the screen reader.
    QWidget* widget = platform_qt::Widget(*this);
    widget->setGeometry(0, 0, 0, 0);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->hide();
}

void TAnnouncement::Announce(std::string_view message) {
    // Orca 43 speaks a notification when it is shown, and only then; a new name on a
    // notification already shown it does not say. Hidden and shown again, the same message
    // is heard again too.
    QWidget* widget = platform_qt::Widget(*this);
    widget->hide();
    widget->setAccessibleName(platform_detail::ToQString(message));
    widget->show();
    // Windows screen readers do not hear Qt 6.4's notifications: the system is told itself.
    platform_qt::AnnounceToSystem(*widget, widget->accessibleName());
}

std::string TAnnouncement::Message() const {
    return platform_qt::Widget(*this)->accessibleName().toStdString();
}
