#pragma once

#include <QString>
#include <QWidget>

namespace platform_qt {

/// Tells the system's accessibility interface of an announcement where Qt's bridge does not:
/// on Windows a UI Automation notification on the window of `notification`; on Linux nothing,
/// since AT-SPI screen readers speak the accessible notification when it is shown.
void AnnounceToSystem(const QWidget& notification, const QString& message);

}  // namespace platform_qt
