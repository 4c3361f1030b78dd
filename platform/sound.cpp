/*
 * Reports only the first reason; the flag is set before the callback.
 */
#include "platform/sound.h"

void TSound::Unavailable(const std::string& reason) {
    if (toldUnavailable_) {
        return;
    }
    toldUnavailable_ = true;
    if (OnUnavailable) {
        OnUnavailable(reason);
    }
}
