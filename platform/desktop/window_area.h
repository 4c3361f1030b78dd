#pragma once
// Where a window may lie on its screen: the decision, without the window system.

#include <optional>
#include <string_view>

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

/// A window's size and place as the X geometry option asks for them,
/// `[=][WIDTH{xX}HEIGHT][{+-}XOFF{+-}YOFF]` (-geometry, -qwindowgeometry): what is not given
/// stays as the window has it.
struct TAskedGeometry {
    std::optional<int> width{};   ///< the client area's width, in pixels
    std::optional<int> height{};  ///< its height, in pixels
    std::optional<int> x{};       ///< the frame's distance from the screen's left edge
    std::optional<int> y{};       ///< from its top edge
    bool fromRight = false;       ///< x is the distance from the right edge ("-XOFF")
    bool fromBottom = false;      ///< y is the distance from the bottom edge ("-YOFF")

    friend bool operator==(const TAskedGeometry&, const TAskedGeometry&) = default;
};

/// The geometry `text` asks for; nothing when it is not one (it is then ignored, as X
/// programs ignore it). Numbers too large for an int are taken as the largest.
std::optional<TAskedGeometry> ParseGeometry(std::string_view text);

/// The window's client area once `asked` is applied to `client` (its client area now) on a
/// screen whose whole area is `screen`: the size as asked, the position of the frame (here as
/// large as the client area: its decoration is not known yet) counted from the edges asked.
TScreenBox ApplyGeometry(const TAskedGeometry& asked, const TScreenBox& client,
                         const TScreenBox& screen);
