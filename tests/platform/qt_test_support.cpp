/*
 * Links the form layer to Qt for the tests: it activates windows, converts colours both ways,
 * looks up accessibility interfaces and, through ErrorRecorder, takes over the application-wide
 * error handler.
 */
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/label.h"
#include "platform/qt/widget.h"

bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

QRgb PixelOf(TColor color) {
    // The byte order is reversed: 0x0000FF, pure red as a TColor, becomes the pixel 0xffff0000.
    // ColorAt undoes this and drops the alpha byte.
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TColor ColorAt(const QImage& bitmap, int x, int y) {
    const QRgb pixel = bitmap.pixel(x, y);
    return static_cast<TColor>(qRed(pixel)) | static_cast<TColor>(qGreen(pixel)) << 8 |
           static_cast<TColor>(qBlue(pixel)) << 16;
}

QAccessibleInterface* AccessibleOf(const TControl& control) {
    return QAccessible::queryAccessibleInterface(platform_qt::Widget(control));
}

void ExpectLabelOf(const TLabel& label, const TControl& control) {
    EXPECT_EQ(label.FocusControl(), &control);
    EXPECT_TRUE(AccessibleOf(label)->relations(QAccessible::Labelled).empty());
    EXPECT_TRUE(AccessibleOf(control)->relations(QAccessible::Label).empty());
}

ErrorRecorder::ErrorRecorder() {
    Application.OnException = [this](const std::exception_ptr& error) {
        errors.push_back(error);
        messages.push_back(TApplication::ExceptionMessage(error));
    };
}

ErrorRecorder::~ErrorRecorder() {
    // The handler holds this object's address, so it must not outlive it. An earlier handler is
    // not put back, so use one recorder at a time.
    Application.OnException = nullptr;
}
