#pragma once
// What a widget is asked to paint: for the tests that a change repaints only what it
// touched, and for the benchmarks that count the field's paints. Qt only, no test framework.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <utility>

/// Calls a function with each paint event a widget receives, before the widget handles it,
/// for as long as the watcher lives.
class PaintWatcher final : public QObject {
public:
    using PaintEvent = std::function<void(const QPaintEvent& event)>;

    /// Watches `widget`; `parent` owns the watcher (nullptr: the caller does).
    PaintWatcher(QWidget* widget, PaintEvent onPaint, QObject* parent = nullptr)
        : QObject(parent), onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            onPaint_(*static_cast<const QPaintEvent*>(event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PaintEvent onPaint_;
};

/// Collects everything a widget is asked to paint while the recorder lives.
struct PaintRecorder {
    explicit PaintRecorder(QWidget* widget)
        : watcher(widget, [this](const QPaintEvent& event) { painted += event.region(); }) {}

    QRegion painted;  ///< the union of the paint events' regions, in the widget's pixels
    PaintWatcher watcher;
};
