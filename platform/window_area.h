#pragma once
// Where a window may lie on its screen: the decision, without the window system.

/// A rectangle on the screen, in pixels.
struct TScreenBox {
    int left = 0;    ///< from the screen's left edge
    int top = 0;     ///< from the screen's top edge
    int width = 0;   ///< in pixels
    int height = 0;  ///< in pixels

    friend bool operator==(const TScreenBox&, const TScreenBox&) = default;
};

/// The window's outer frame held to `area` (the screen's available area), as a window
/// manager holds it: no larger than the area, and moved into it where it would stick out.
/// A frame that already fits is returned as it is.
TScreenBox HoldWithin(const TScreenBox& frame, const TScreenBox& area);
