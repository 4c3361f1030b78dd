// The floor for the whole-process figures: the least a Qt Widgets window of the program's
// size costs. One label and one button, so that fonts and the style load, and a 50 × 50
// area repainted every 50 ms, as the program repaints the discs it moves.

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {

constexpr QRect kArea(100, 100, 50, 50);

// Fills what Qt asks for, in a colour that changes with every tick so that each repaint
// really writes its pixels.
class Area final : public QWidget {
public:
    explicit Area(QWidget* parent) : QWidget(parent) {}

    void Tick() {
        ++ticks_;
        update(kArea);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.fillRect(kArea & event->rect(), (ticks_ & 1) != 0 ? Qt::red : Qt::blue);
    }

private:
    unsigned ticks_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Floor");
    window.resize(675, 465);

    Area area(&window);
    area.setGeometry(0, 0, 560, 465);
    QLabel label("x:", &window);
    label.setGeometry(575, 28, 40, 13);
    QPushButton button("Start", &window);
    button.setGeometry(576, 324, 75, 25);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, &area, [&area] { area.Tick(); });
    timer.start();

    window.show();
    return QApplication::exec();
}
