#pragma once

#include <string>

#include "platform/color.h"

/// The font of a form, inherited by its controls.
struct TFont {
    std::string Name = "MS Sans Serif";  ///< family; the system substitutes a missing one
    int Height = -11;  ///< negative: character height in pixels (-11 is 8 points at 96 dpi)
    TColor Color = clWindowText;  ///< text colour
};
