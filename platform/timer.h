#pragma once

#include <memory>

#include "platform/notify_event.h"

class TControl;

namespace platform_backend {
struct Access;
struct TimerPart;  // the backend's timer
}  // namespace platform_backend

/// A precise timer that runs OnTimer every Interval milliseconds while it is enabled. It
/// starts disabled, with an interval of 1000 ms.
class TTimer {
public:
    /// A timer owned by `owner` (its form); nullptr for a timer of its own.
    explicit TTimer(TControl* owner);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    /// Switches the timer on or off. Switching on a running timer changes nothing and
    /// keeps its rhythm; switching on a stopped one brings the first event one interval
    /// later.
    void SetEnabled(bool enabled);
    bool Enabled() const;

    /// The period in milliseconds; changing it restarts a running timer.
    void SetInterval(int milliseconds);
    int Interval() const;

    /// Run on each timer event.
    TNotifyEvent OnTimer;

private:
    friend struct platform_backend::Access;
    void Start();
    void Stop();

    std::unique_ptr<platform_backend::TimerPart> part_;
};
