/*
 * Parents itself to the watched object and filters its events: a match runs the callback
 * synchronously, and the base filter's false lets the event go on.
 */
#include "platform/qt/event_watcher.h"

#include <utility>

namespace platform_detail {

EventWatcher::EventWatcher(QObject* watched, QEvent::Type type, std::function<void()> onEvent)
    : QObject(watched), type_(type), onEvent_(std::move(onEvent)) {
    watched->installEventFilter(this);
}

bool EventWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == type_) {
        onEvent_();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform_detail
