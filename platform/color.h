#pragma once

// The colours the forms name. TColor itself is the core's (core/color.h): a ball holds one.
#include "core/color.h"

inline constexpr TColor clBlack = 0x000000;  ///< black, all three bytes 0
inline constexpr TColor clRed = 0x0000FF;    ///< pure red
inline constexpr TColor clAqua = 0xFFFF00;   ///< cyan: green and blue full
inline constexpr TColor clWhite = 0xFFFFFF;  ///< white, all three bytes 255

/// The high byte that marks a system-palette colour.
inline constexpr TColor clSystemColor = 0xFF000000;
/// The face colour of buttons, panels and dialog windows, from the system palette.
inline constexpr TColor clBtnFace = clSystemColor | 0x0F;
/// The text colour of windows, from the system palette.
inline constexpr TColor clWindowText = clSystemColor | 0x08;
