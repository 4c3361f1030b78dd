#pragma once
// Internal to the platform layer: a top-level window held to its screen.

#include <optional>

#include "platform/desktop/window_area.h"

class QWidget;

namespace platform_detail {

/// Takes the window geometry options (-geometry, -qwindowgeometry, with one dash or two, and
/// their values) out of the arguments before Qt reads them, so that Qt does not apply them to
/// the first window as it shows it, past any hold; returns what the last one asks for.
std::optional<TAskedGeometry> TakeGeometryArguments(int& argc, char** argv);

/// Shows the top-level `window` held, frame and all, to its screen's available area, as a
/// window manager would: sized and placed as `asked` when given, a size the screen cannot
/// show cut to the area (the minimum size with it), and a window that sticks out moved in.
/// Held before it is shown, so that no buffer of a larger size is ever made, and held again
/// whenever the window manager's frame around it changes (once it has framed the window, the
/// frame's decoration is known).
void ShowHeldToScreen(QWidget& window, const std::optional<TAskedGeometry>& asked);

/// Holds the shown top-level `window`, frame and all, to its screen's available area.
void HoldToScreen(QWidget& window);

}  // namespace platform_detail
