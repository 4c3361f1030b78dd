#include "platform/canvas.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/qt_color.h"

namespace {

// Mask values: where Qt's rasteriser put the fill (inside the outline) and the outline.
constexpr uchar kFill = 0xFF;
constexpr uchar kOutline = 0x80;

QRgb PixelOf(TColor color) {
    return platform_detail::ToQColor(color).rgb();
}

}  // namespace

// One 8-bit mask over a shape's bounding rectangle, at its top-left corner: the same shape
// gives the same mask wherever it lies and however the bitmap clips it, so drawing it
// twice in pmNotXor touches the same pixels twice.
struct TCanvas::Mask {
    QImage image;

    void Reserve(int width, int height) {
        if (image.width() < width || image.height() < height) {
            image = QImage(std::max(width, image.width()), std::max(height, image.height()),
                           QImage::Format_Alpha8);
        }
    }
};

TCanvas::TCanvas(QImage& bitmap, QWidget* surface)
    : bitmap_(bitmap), surface_(surface), mask_(std::make_unique<Mask>()) {}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const {
    return bitmap_.width();
}
int TCanvas::Height() const {
    return bitmap_.height();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Combine(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), false);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Combine(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), true);
}

void TCanvas::Combine(int left, int top, int width, int height, bool ellipse) {
    const QRect shape(left, top, width, height);
    const QRect touched = shape & bitmap_.rect();
    if (touched.isEmpty()) {
        return;
    }
    const bool outline = Pen.Style != psClear;
    const bool fill = Brush.Style != bsClear;
    // The outline lies inside the bounding rectangle, Pen.Width pixels wide; the fill is
    // what it encloses. Without an outline the fill covers the whole shape.
    const int inset = outline ? std::max(Pen.Width, 1) : 0;

    if (ellipse) {
        // Qt rasterises both regions into one mask, the fill over the outline, so that no
        // pixel is covered twice; the combining below is ours.
        mask_->Reserve(width, height);
        QImage& image = mask_->image;
        for (int y = 0; y < height; ++y) {
            std::memset(image.scanLine(y), 0, static_cast<std::size_t>(width));
        }
        QPainter painter(&image);
        painter.setClipRect(0, 0, width, height);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, kOutline));
        painter.drawEllipse(QRectF(0, 0, width, height));
        if (width > 2 * inset && height > 2 * inset) {
            painter.setBrush(QColor(0, 0, 0, kFill));
            painter.drawEllipse(QRectF(inset, inset, width - 2 * inset, height - 2 * inset));
        }
    }

    const QRgb penPixel = PixelOf(Pen.Color);
    const QRgb brushPixel = PixelOf(Brush.Color);
    const bool notXor = Pen.Mode == pmNotXor;
    const QRect inner = shape.adjusted(inset, inset, -inset, -inset);
    for (int y = touched.top(); y <= touched.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap_.scanLine(y));
        const uchar* maskRow = ellipse ? mask_->image.constScanLine(y - top) : nullptr;
        for (int x = touched.left(); x <= touched.right(); ++x) {
            uchar covered = 0;
            if (ellipse) {
                covered = maskRow[x - left];
            } else {
                covered = inner.contains(x, y) ? kFill : kOutline;
            }
            QRgb colour = 0;
            if (covered == kFill && fill) {
                colour = brushPixel;
            } else if (covered == kOutline && outline) {
                colour = penPixel;
            } else {
                continue;
            }
            row[x] = notXor ? 0xFF000000u | (~(row[x] ^ colour) & 0x00FFFFFFu) : colour;
        }
    }
    Changed(touched);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!bitmap_.rect().contains(x, y)) {
        return clInvalidPixel;
    }
    return platform_detail::FromRgb32(bitmap_.pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!bitmap_.rect().contains(x, y)) {
        return;
    }
    reinterpret_cast<QRgb*>(bitmap_.scanLine(y))[x] = PixelOf(color);
    Changed(QRect(x, y, 1, 1));
}

void TCanvas::Changed(const QRect& rect) {
    if (surface_ != nullptr) {
        surface_->update(rect);
    }
}
