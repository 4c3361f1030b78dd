#pragma once
// Helpers for tests that drive the form layer through Qt.

#include <QAccessible>
#include <QImage>
#include <QRgb>
#include <QWidget>

#include <exception>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/qt/bitmap_surface.h"

class TControl;
class TLabel;

/// A canvas on a bitmap of the test's own, shown nowhere.
struct CanvasOn {
    explicit CanvasOn(QImage& bitmap) : surface(bitmap, nullptr), canvas(surface) {}
    CanvasOn(const CanvasOn&) = delete;
    CanvasOn& operator=(const CanvasOn&) = delete;

    platform_qt::BitmapSurface surface;
    TCanvas canvas;
};

/// Shows a window and makes it the active one, so that focus moves send their events.
/// Returns false when the platform did not activate it.
bool ShowActive(QWidget* window);

/// A colour value (low byte red) as a pixel of a Format_RGB32 bitmap, 0xffRRGGBB.
QRgb PixelOf(TColor color);

/// The colour value of a bitmap pixel (low byte red).
TColor ColorAt(const QImage& bitmap, int x, int y);

/// What a screen reader is given of a control: Qt's accessibility interface of its widget.
QAccessibleInterface* AccessibleOf(const TControl& control);

/// Expects `label` to label `control` as a screen reader sees it: `control` is the label's
/// focus control, and no relation ties the two, since the control's name begins with the
/// caption and a screen reader says a label before the name.
void ExpectLabelOf(const TLabel& label, const TControl& control);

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
