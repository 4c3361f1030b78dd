#include "platform/qt/system_announcement.h"

// AT-SPI: Qt's bridge tells screen readers of the notification shown, and that is all Orca
// needs.
void platform_qt::AnnounceToSystem(const QWidget& /*notification*/, const QString& /*message*/) {}
