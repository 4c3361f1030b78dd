#pragma once
// The PNG file of a canvas, made by the program itself: the same bytes on every target, the
// page's among them, with no image library.

#include <string>

class TCanvas;

/// The PNG file of the top-left `width` × `height` pixels of a canvas, at one picture pixel a
/// canvas pixel: with a palette when the picture has at most 256 colours (a field has a
/// handful), else in 8-bit RGB.
std::string PngOfCanvas(const TCanvas& canvas, int width, int height);
