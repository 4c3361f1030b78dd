#pragma once
// The pixel work of the canvas, over a plain buffer of 32-bit pixels: shared by every backend
// of the platform layer, so that the field has the same pixels wherever it is shown. Knows no
// window system.

#include <cstddef>
#include <cstdint>

namespace raster {

/// A rectangle of pixels: from (left, top), width × height; empty when either is not positive.
struct TPixelRect {
    int left = 0;    ///< in pixels
    int top = 0;     ///< in pixels
    int width = 0;   ///< in pixels
    int height = 0;  ///< in pixels

    bool Empty() const { return width <= 0 || height <= 0; }
    int Right() const { return left + width - 1; }   ///< the last column inside
    int Bottom() const { return top + height - 1; }  ///< the last row inside
};

/// A bitmap someone else owns: rows of 32-bit pixels whose top byte is alpha (0xFF, opaque).
/// Which of the other bytes is red is the owner's choice; the colours given come in the same
/// order, and pmNotXor does not care.
struct TPixelBuffer {
    std::uint32_t* pixels = nullptr;  ///< the first row
    int width = 0;                    ///< in pixels
    int height = 0;                   ///< in pixels
    std::ptrdiff_t stride = 0;        ///< pixels from one row to the next
};

/// What a shape's pixels are written with.
struct TInk {
    bool outline = true;      ///< whether the pen draws
    bool fill = true;         ///< whether the brush fills
    bool notXor = false;      ///< NOT (pixel XOR colour) in place of the colour
    std::uint32_t pen = 0;    ///< the outline's pixel value
    std::uint32_t brush = 0;  ///< the fill's pixel value
    int penWidth = 1;         ///< the outline's width inside the box, in pixels
};

/// The rectangle covering the pixels from (x1, y1) up to, not including, (x2, y2), corners
/// in any order. Each pixel is written once, by the pen where the outline covers it, else by
/// the brush; pixels outside the buffer are dropped. Returns the pixels it touched.
TPixelRect Rectangle(const TPixelBuffer& buffer, int x1, int y1, int x2, int y2, const TInk& ink);

/// The ellipse inscribed in the same box, written in the same way: a pixel is covered when
/// its centre lies in the ellipse.
TPixelRect Ellipse(const TPixelBuffer& buffer, int x1, int y1, int x2, int y2, const TInk& ink);

/// Copies the pixels that both buffers have, from the top-left corner, from `from` to `to`.
void CopyOverlap(const TPixelBuffer& from, const TPixelBuffer& to);

/// A bitmap shown at `ratio` device pixels per bitmap pixel (a fractional scale factor or a
/// browser's zoom): device pixel d shows the bitmap pixel under its centre, the same in every
/// repaint, whatever part is drawn, and no bitmap pixel is smeared over a fraction.
struct TDeviceGrid {
    double ratio = 1;  ///< device pixels per bitmap pixel, positive

    /// The bitmap pixel under the centre of device pixel `device`.
    int Source(int device) const;
    /// The device pixel where bitmap pixel `logical` begins (it may show the pixel before).
    int First(int logical) const;
    /// The device pixels that the bitmap pixels of `part` touch, of those wholly inside the
    /// first `width` × `height` bitmap pixels: a device pixel that the edge cuts is left out.
    TPixelRect Touched(const TPixelRect& part, int width, int height) const;
    /// Fills `to` with device pixels from (left, top) on, each the pixel of `from` under its
    /// centre; `from` is only read, and must hold every pixel they take.
    void Draw(const TPixelBuffer& from, const TPixelBuffer& to, int left, int top) const;
};

/// Whether (x, y) is a pixel of the buffer.
inline bool Contains(const TPixelBuffer& buffer, int x, int y) {
    return x >= 0 && y >= 0 && x < buffer.width && y < buffer.height;
}

/// The pixel at (x, y), which must lie in the buffer.
inline std::uint32_t& At(const TPixelBuffer& buffer, int x, int y) {
    return buffer.pixels[y * buffer.stride + x];
}

}  // namespace raster
