#include "platform/timer.h"

#include <QTimer>
#include <QWidget>

#include "platform/control.h"
#include "platform/qt/widget.h"

struct TTimer::Impl {
    QTimer* timer;
};

QTimer* platform_qt::Timer(const TTimer& timer) {
    return timer.Part().timer;
}

TTimer::TTimer(TControl* owner)
    : impl_(std::make_unique<Impl>(
          Impl{new QTimer(owner != nullptr ? platform_qt::Widget(*owner) : nullptr)})) {
    QTimer* timer = impl_->timer;
    // A coarse timer may be 5% late on every event; 50 ms must mean 50 ms.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [this] { RunHandler(OnTimer); });
}

// The owner's widget would delete the timer too, but the owner's controls, this one
// included, go before the owner.
TTimer::~TTimer() {
    delete impl_->timer;
}

void TTimer::Start() {
    impl_->timer->start();
}

void TTimer::Stop() {
    impl_->timer->stop();
}

bool TTimer::Enabled() const {
    return impl_->timer->isActive();
}

void TTimer::SetInterval(int milliseconds) {
    impl_->timer->setInterval(milliseconds);
}

int TTimer::Interval() const {
    return impl_->timer->interval();
}
