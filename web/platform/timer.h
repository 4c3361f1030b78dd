#pragma once

#include "platform/notify_event.h"

class TControl;

/// A timer that runs OnTimer every Interval milliseconds while it is enabled (the page's
/// setInterval, which keeps its rhythm).
class TTimer {
public:
    explicit TTimer(TControl* owner);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    /// Switching on a running timer changes nothing and keeps its rhythm; switching on a
    /// stopped one brings the first event one interval later.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    /// The period in milliseconds; changing it restarts a running timer.
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }

    TNotifyEvent OnTimer;

    /// From the page: one interval has passed.
    void Fire();

private:
    int id_;
    int interval_ = 1000;
    bool enabled_ = true;
};
