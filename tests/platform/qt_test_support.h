#pragma once
// Helpers for tests that drive the form layer through Qt.

#include <QImage>
#include <QRgb>
#include <QWidget>

#include <exception>
#include <string>
#include <vector>

#include "platform/color.h"

/// Shows a window and makes it the active one, so that focus moves send their events.
/// Returns false when the platform did not activate it.
bool ShowActive(QWidget* window);

/// A colour value (low byte red) as a pixel of a Format_RGB32 bitmap, 0xffRRGGBB.
QRgb PixelOf(TColor color);

/// The colour value of a bitmap pixel (low byte red).
TColor ColorAt(const QImage& bitmap, int x, int y);

/// Collects the messages of the errors that reach the application's error handler, in place
/// of the error box, for as long as it lives.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<std::string> messages;
    std::vector<std::exception_ptr> errors;
};
