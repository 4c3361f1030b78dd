/*
 * Each timer is known to the page by a number, not a pointer: Start passes it on with the
 * interval, and sf_timer looks it up in the shared map to run OnTimer.
 */
#include "platform/timer.h"

#include <emscripten/emscripten.h>

#include <map>

#include "platform/web/dom.h"

// A timer of the page's setInterval, which keeps its rhythm.
struct platform_backend::TimerPart {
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
    // A tick that arrives after the timer was destroyed or stopped is dropped here.
    if (found != Timers().end() && found->second->Enabled()) {
        RunHandler(found->second->OnTimer);
    }
}

TTimer::TTimer(TControl*) : part_(std::make_unique<platform_backend::TimerPart>()) {
    static int next = 0;
    // Ids are not reused, so a late tick cannot reach a newer timer.
    part_->id = next++;
    Timers()[part_->id] = this;
}

TTimer::~TTimer() {
    sf_timer_stop(part_->id);
    Timers().erase(part_->id);
}

void TTimer::Start() {
    part_->enabled = true;
    sf_timer_start(part_->id, part_->interval);
}

void TTimer::Stop() {
    part_->enabled = false;
    sf_timer_stop(part_->id);
}

bool TTimer::Enabled() const {
    return part_->enabled;
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == part_->interval) {
        return;
    }
    part_->interval = milliseconds;
    // The page got the interval at Start, so a running timer must restart to take the new one.
    if (part_->enabled) {
        Stop();
        Start();
    }
}

int TTimer::Interval() const {
    return part_->interval;
}
