#include "bench/offscreen_window.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRect>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/application.h"
#include "platform/qt/widget.h"
#include "tests/platform/paint_recorder.h"
#include "window/simulation_form.h"

namespace {

// The field's paint events so far, and what the last one covered. (Not their union: it
// would grow with every tick the benchmarks time.)
long fieldPaints = 0;
QRect lastFieldPaint;

}  // namespace

OffscreenWindow::OffscreenWindow(int& argc, char** argv) {
    // The figures are defined on the offscreen platform, whatever the caller's display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application.Initialize(argc, argv);
    Application.CreateForm(SimulationForm);
    // An error in a handler would open a message box and stop the measurement; it ends the
    // run instead.
    Application.OnException = [](const std::exception_ptr& error) {
        std::fprintf(stderr, "error in a handler: %s\n",
                     TApplication::ExceptionMessage(error).c_str());
        std::exit(1);
    };
    QWidget* field = platform_qt::Widget(SimulationForm->SimulationImage);
    new PaintWatcher(  // owned by the field
        field,
        [](const QPaintEvent& event) {
            ++fieldPaints;
            lastFieldPaint = event.rect();
        },
        field);
    SimulationForm->Show();
    QCoreApplication::processEvents();
}

OffscreenWindow::~OffscreenWindow() {
    Application.Finalize();
}

TSimulationForm& OffscreenWindow::Form() const {
    return *SimulationForm;
}

void OffscreenWindow::SetFieldSize(int width, int height) {
    TSimulationForm& form = Form();
    form.SetClientSize(width + form.Panel1.Width(), height);
    QCoreApplication::processEvents();
    if (form.SimulationImage.Width() != width || form.SimulationImage.Height() != height) {
        throw std::runtime_error("the field did not take the size asked for");
    }
}

void OffscreenWindow::Start() {
    Form().StartButtonClick();
    Repaint();
}

void OffscreenWindow::Repaint() {
    QCoreApplication::sendPostedEvents();
}

long OffscreenWindow::FieldPaints() const {
    return fieldPaints;
}

QRect OffscreenWindow::LastFieldPaint() const {
    return lastFieldPaint;
}

long OffscreenWindow::ResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
        }
    }
    std::fclose(status);
    return kb;
}
