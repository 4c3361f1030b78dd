#pragma once

#include <cstdint>

/// A colour value: low byte red, then green, then blue (255 is pure red, 0 is black). Values
/// with the high byte 0xFF name a colour of the system palette instead (clBtnFace, ...).
/// The same alias as core/ball.h declares; redeclaring an identical alias is legal.
using TColor = std::uint32_t;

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
