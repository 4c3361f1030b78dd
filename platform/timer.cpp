#include "platform/timer.h"

#include <QTimer>
#include <QWidget>

#include "platform/application.h"
#include "platform/control.h"

TTimer::TTimer(TControl* owner) : timer_(new QTimer(owner != nullptr ? owner->Widget() : nullptr)) {
    // A coarse timer may be 5% late on every event; 50 ms must mean 50 ms.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(1000);
    QObject::connect(timer_, &QTimer::timeout, timer_,
                     [this] { Application.CallHandler(OnTimer); });
}

// The owner's widget would delete the timer too, but the owner's controls, this one
// included, go before the owner.
TTimer::~TTimer() {
    delete timer_;
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == timer_->isActive()) {
        return;  // QTimer::start would restart a running timer and break its rhythm
    }
    if (enabled) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

bool TTimer::Enabled() const {
    return timer_->isActive();
}

void TTimer::SetInterval(int milliseconds) {
    timer_->setInterval(milliseconds);
}

int TTimer::Interval() const {
    return timer_->interval();
}
