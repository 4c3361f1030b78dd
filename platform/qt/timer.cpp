#include "platform/timer.h"

#include <QTimer>
#include <QWidget>

#include "platform/control.h"
#include "platform/qt/control_part.h"
#include "platform/qt/widget.h"

struct platform_backend::TimerPart {
    QTimer* timer;
};

QTimer* platform_qt::Timer(const TTimer& timer) {
    return platform_backend::Access::Part(timer).timer;
}

TTimer::TTimer(TControl* owner)
    : part_(std::make_unique<platform_backend::TimerPart>(platform_backend::TimerPart{
          new QTimer(owner != nullptr ? platform_qt::Widget(*owner) : nullptr)})) {
    QTimer* timer = part_->timer;
    // A coarse timer may be 5% late on every event; 50 ms must mean 50 ms.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [this] { RunHandler(OnTimer); });
}

// The owner's widget would delete the timer too, but the owner's controls, this one
// included, go before the owner.
TTimer::~TTimer() {
    delete part_->timer;
}

void TTimer::Start() {
    part_->timer->start();
}

void TTimer::Stop() {
    part_->timer->stop();
}

bool TTimer::Enabled() const {
    return part_->timer->isActive();
}

void TTimer::SetInterval(int milliseconds) {
    part_->timer->setInterval(milliseconds);
}

int TTimer::Interval() const {
    return part_->timer->interval();
}
