#pragma once
// The Qt objects behind the platform's classes, for the desktop backend and its tests.

class QImage;
class QTimer;
class QWidget;
class TControl;
class TImage;
class TTimer;

namespace platform_qt {

/// The Qt widget behind a control.
QWidget* Widget(const TControl& control);

/// The bitmap of an image, nullptr before it exists.
const QImage* Bitmap(const TImage& image);

/// The Qt timer behind a timer.
QTimer* Timer(const TTimer& timer);

}  // namespace platform_qt
