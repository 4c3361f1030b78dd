/*
 * Ties the page's repeating timers to TTimer objects by number. The constructor enters the object
 * in a map under the next number, and Start and Stop pass that number to the page. A tick comes
 * back through sf_timer, which looks the number up and runs OnTimer; a tick whose timer is gone or
 * stopped is dropped.
 */
#include "platform/timer.h"

#include <emscripten/emscripten.h>

#include <map>

#include "platform/web/dom.h"

// A timer of the page's setInterval, which keeps its rhythm.
struct TTimer::Impl {
    int id;
    int interval = 1000;
    bool enabled = false;
};

namespace {

std::map<int, TTimer*>& Timers() {
    static std::map<int, TTimer*> timers;
    return timers;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sf_timer(int id) {
    const auto found = Timers().find(id);
    if (found != Timers().end() && found->second->Enabled()) {
        RunHandler(found->second->OnTimer);
    }
}

TTimer::TTimer(TControl*) : impl_(std::make_unique<Impl>()) {
    static int next = 0;
    impl_->id = next++;
    Timers()[impl_->id] = this;
}

TTimer::~TTimer() {
    sf_timer_stop(impl_->id);
    Timers().erase(impl_->id);
}

void TTimer::Start() {
    impl_->enabled = true;
    sf_timer_start(impl_->id, impl_->interval);
}

void TTimer::Stop() {
    impl_->enabled = false;
    sf_timer_stop(impl_->id);
}

bool TTimer::Enabled() const {
    return impl_->enabled;
}

// A running timer is restarted to take up the new interval; an equal value returns early, so its
// rhythm is not disturbed.
void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == impl_->interval) {
        return;
    }
    impl_->interval = milliseconds;
    if (impl_->enabled) {
        Stop();
        Start();
    }
}

int TTimer::Interval() const {
    return impl_->interval;
}
