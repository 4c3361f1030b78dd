// The screen's scale factor as Qt works it out (the rest of scale_factor.h is Qt-free).
#include <QGuiApplication>
#include <QScreen>

#include "platform/desktop/scale_factor.h"

double ScreenScaleFactor() {
    if (QGuiApplication::instance() == nullptr) {
        return 1;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1;
}
