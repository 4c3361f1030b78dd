#include "bench/offscreen_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/application.h"
#include "window/simulation_form.h"

namespace {

// Counts the paint events of the field and keeps the region of the last one.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QObject* parent) : QObject(parent) {}

    long paints = 0;
    QRect last;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent*>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }
};

PaintCounter* counter = nullptr;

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
    QWidget* field = SimulationForm->SimulationImage.Widget();
    counter = new PaintCounter(field);
    field->installEventFilter(counter);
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
    return counter->paints;
}

QRect OffscreenWindow::LastFieldPaint() const {
    return counter->last;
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
