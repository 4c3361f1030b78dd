#pragma once
// Internal to the platform layer: a top-level window held to its screen.

class QWidget;

namespace platform_detail {

/// Holds the shown top-level `window`, frame and all, to its screen's available area, as a
/// window manager would: a size from -geometry or a scale factor that the screen cannot
/// show is cut to the area (the minimum size with it), and a window that sticks out is moved
/// in. Called right after the window is shown, before its first paint, so that no buffer of
/// the larger size is ever made.
void HoldToScreen(QWidget& window);

}  // namespace platform_detail
