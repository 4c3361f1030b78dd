#pragma once
// Internal to the platform layer: a call back on one kind of event of one Qt object.

#include <QEvent>
#include <QObject>

#include <functional>

namespace platform_detail {

/// Calls a function whenever the watched object receives an event of one type, before the
/// object handles it. The watched object owns the watcher; where the function's target goes
/// before that object, delete the watcher first.
class EventWatcher final : public QObject {
public:
    EventWatcher(QObject* watched, QEvent::Type type, std::function<void()> onEvent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<void()> onEvent_;
};

}  // namespace platform_detail
