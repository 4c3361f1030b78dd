#pragma once
// Internal to the platform layer: the image control's painting at a fractional device pixel
// ratio, apart so that the tests can draw with it.

#include <QtGlobal>

class QImage;
class QPainter;
class QRect;
class QSize;

namespace platform_detail {

/// Draws `part` (logical pixels) of `bitmap` with `painter` at device pixel ratio `ratio`,
/// each device pixel taking the bitmap pixel under its centre: the same pixels in every
/// repaint, whatever part is drawn. Device pixels outside the first `shown` pixels of the
/// bitmap are left as they are.
void DrawAligned(QPainter& painter, const QImage& bitmap, const QRect& part, QSize shown,
                 qreal ratio);

}  // namespace platform_detail
