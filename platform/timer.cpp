#include "platform/timer.h"

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) {
        return;  // starting a running timer again would restart it and break its rhythm
    }
    if (enabled) {
        Start();
    } else {
        Stop();
    }
}
