/*
 * Turns a colour value into a QColor, by palette role for system colours and by swapping the red
 * and blue bytes for plain ones.
 */
#include "platform/qt/qt_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform_detail {

QColor ToQColor(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
            case clBtnFace:
                return palette.color(QPalette::Button);
            case clWindowText:
                return palette.color(QPalette::WindowText);
            default:
                // System colours without a case above fall back to the window background.
                return palette.color(QPalette::Window);
        }
    }
    return QColor::fromRgb(ToRgb32(color));
}

}  // namespace platform_detail
