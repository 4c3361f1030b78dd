#pragma once

#include <cstdint>

/// A colour value: low byte red, then green, then blue (255 is pure red, 0 is black). Values
/// with the high byte 0xFF name a colour of the system palette instead (platform/color.h
/// names them). A plain integer of the standard library, so that the core can hold a ball's
/// colour without knowing how it is drawn.
using TColor = std::uint32_t;
