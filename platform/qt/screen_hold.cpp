#include "platform/qt/screen_hold.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform_detail {

namespace {

TScreenBox Box(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// The screen's available area, in pixels, cut to the whole pixels that surely fit on it: Qt
// rounds the screen's device pixels to pixels, and at a factor of 10 a window as high as
// 768 device pixels' 77 pixels would be 770 device pixels high.
TScreenBox AvailableArea(const QScreen& screen) {
    const QRect area = screen.availableGeometry();
    const double factor = screen.devicePixelRatio();
    const auto fit = [factor](int length) {
        if (factor == 1) {
            return length;
        }
        // The fewest device pixels that Qt rounds to `length` pixels, in whole pixels.
        const double least = std::ceil((length - 0.5) * factor);
        return std::max(static_cast<int>(std::floor(least / factor + 1e-9)), 0);
    };
    return {area.left(), area.top(), fit(area.width()), fit(area.height())};
}

// The decoration the window manager has put around the client area, in pixels.
QMargins FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return {};
    }
    const QRect frame = handle->frameGeometry();
    const QRect client = handle->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Sizes the client area to `box`, giving up as much of the minimum size as it must, and
// places it: the frame's top left at the box's when `frameAt` (the frame not known yet), else
// the client area's.
void Place(QWidget& window, const TScreenBox& box, bool frameAt) {
    const int width = std::max(box.width, 1);
    const int height = std::max(box.height, 1);
    window.setMinimumSize(std::min(window.minimumWidth(), width),
                          std::min(window.minimumHeight(), height));
    if (frameAt) {
        window.resize(width, height);
        window.move(box.left, box.top);
    } else {
        window.setGeometry(box.left, box.top, width, height);
    }
}

// Holds the window again whenever the window manager changes its frame: it puts the frame
// around the window only after the window is shown, and a theme or a new window manager
// changes it later. A move or a resize of the user's own, under the same frame, stays.
class FrameWatcher final : public QObject {
public:
    explicit FrameWatcher(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show)) {
            const QMargins margins = FrameMargins(*window_);
            if (margins != held_) {
                held_ = margins;
                HoldToScreen(*window_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QMargins held_;
};

}  // namespace

std::optional<TAskedGeometry> TakeGeometryArguments(int& argc, char** argv) {
    std::optional<TAskedGeometry> asked;
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strncmp(name, "--", 2) == 0) {
            ++name;  // Qt takes its options with two dashes as with one
        }
        if (i + 1 < argc &&
            (std::strcmp(name, "-geometry") == 0 || std::strcmp(name, "-qwindowgeometry") == 0)) {
            asked = ParseGeometry(argv[++i]);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc) {
        argv[kept] = nullptr;  // argv[argc] is a null pointer, as in main's
    }
    argc = kept;
    return asked;
}

void ShowHeldToScreen(QWidget& window, const std::optional<TAskedGeometry>& asked) {
    if (!window.isVisible()) {
        if (const QScreen* screen = window.screen(); screen != nullptr) {
            // Not framed yet: the client area is held as if it were the whole frame.
            const TScreenBox client{window.x(), window.y(), window.width(), window.height()};
            const TScreenBox wanted =
                asked ? ApplyGeometry(*asked, client, Box(screen->geometry())) : client;
            const TScreenBox held = HoldWithin(wanted, AvailableArea(*screen));
            if (held != client) {
                Place(window, held, true);
            }
        }
        new FrameWatcher(&window);
    }
    window.show();
    HoldToScreen(window);
}

void HoldToScreen(QWidget& window) {
    // The platform window's geometry, which knows the frame once the window manager has
    // told it.
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->screen() == nullptr) {
        return;
    }
    const QRect frame = handle->frameGeometry();
    const QRect client = handle->geometry();
    const TScreenBox held = HoldWithin(Box(frame), AvailableArea(*handle->screen()));
    if (held == Box(frame)) {
        return;
    }
    // The frame's decoration stays as it is; the client area gives up what the frame loses.
    Place(window,
          {held.left + (client.left() - frame.left()), held.top + (client.top() - frame.top()),
           held.width - (frame.width() - client.width()),
           held.height - (frame.height() - client.height())},
          false);
}

}  // namespace platform_detail
