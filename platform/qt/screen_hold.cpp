#include "platform/qt/screen_hold.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/window_area.h"

namespace platform_detail {

void HoldToScreen(QWidget& window) {
    // The platform window's geometry: the widget learns of -geometry only later, from the
    // window system's answer.
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->screen() == nullptr) {
        return;
    }
    const QRect area = handle->screen()->availableGeometry();
    const QRect frame = handle->frameGeometry();
    const QRect client = handle->geometry();
    const TScreenBox held = HoldWithin({frame.left(), frame.top(), frame.width(), frame.height()},
                                       {area.left(), area.top(), area.width(), area.height()});
    if (held == TScreenBox{frame.left(), frame.top(), frame.width(), frame.height()}) {
        return;
    }
    // The frame's decoration stays as it is; the client area gives up what the frame loses.
    const int width = std::max(held.width - (frame.width() - client.width()), 1);
    const int height = std::max(held.height - (frame.height() - client.height()), 1);
    window.setMinimumSize(std::min(window.minimumWidth(), width),
                          std::min(window.minimumHeight(), height));
    window.setGeometry(held.left + (client.left() - frame.left()),
                       held.top + (client.top() - frame.top()), width, height);
}

}  // namespace platform_detail
