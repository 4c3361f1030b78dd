#pragma once
// The pen and the brush a canvas draws with, the same for every backend.

#include "platform/color.h"

/// How the pen and the brush combine with the pixels they cover.
enum TPenMode {
    pmCopy,   ///< the pixel takes the colour
    pmNotXor  ///< the pixel becomes NOT (pixel XOR colour): drawing twice restores it
};

/// Whether the pen draws.
enum TPenStyle { psSolid, psClear };

/// Whether the brush fills.
enum TBrushStyle { bsSolid, bsClear };

/// The outline of rectangles and ellipses.
struct TPen {
    int Width = 1;           ///< in pixels, inside the shape's bounding rectangle
    TPenMode Mode = pmCopy;  ///< applies to the brush as well
    TColor Color = clBlack;  ///< colour of the outline
    TPenStyle Style = psSolid;
};

/// The inside of rectangles and ellipses.
struct TBrush {
    TColor Color = clWhite;  ///< colour of the fill
    TBrushStyle Style = bsSolid;
};
