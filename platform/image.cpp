#include "platform/image.h"

#include <QGuiApplication>
#include <QImage>
#include <QLatin1String>
#include <QPaintEvent>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/detail/event_watcher.h"
#include "platform/detail/qt_aligned_drawing.h"

namespace platform_detail {

// At a whole device pixel ratio Qt maps every logical pixel onto the same square of device
// pixels whatever part of the bitmap it draws. At a fractional one, Qt's scaled drawing
// samples relative to the part drawn, and rounds the part's edges its own way: a partial
// repaint left device pixels that a full one draws differently. Here each device pixel
// takes the bitmap pixel under its centre, the same in every repaint, and the parts are
// drawn 1:1 in device pixels.
void DrawAligned(QPainter& painter, const QImage& bitmap, const QRect& part, QSize shown,
                 qreal ratio) {
    // The device pixels that the part's logical pixels touch, of those wholly inside what is
    // shown of the bitmap. One that the edge cuts is left to the background: Qt gives it to
    // this widget in one repaint and to the next one in another.
    const auto source = [ratio](int device) {
        return static_cast<int>(std::floor((device + 0.5) / ratio));
    };
    const auto first = [ratio](int logical) {
        return static_cast<int>(std::floor(logical * ratio));
    };
    const auto end = [ratio](int logical) { return static_cast<int>(std::ceil(logical * ratio)); };
    const int left = first(part.left());
    const int top = first(part.top());
    const int right = std::min(end(part.right() + 1), first(shown.width()));
    const int bottom = std::min(end(part.bottom() + 1), first(shown.height()));
    if (left >= right || top >= bottom) {
        return;
    }
    QImage device(right - left, bottom - top, QImage::Format_RGB32);
    std::vector<int> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x) {
        columns[static_cast<std::size_t>(x - left)] = source(x);
    }
    for (int y = top; y < bottom; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(bitmap.constScanLine(source(y)));
        auto* to = reinterpret_cast<QRgb*>(device.scanLine(y - top));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            to[i] = from[columns[i]];
        }
    }
    device.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(left / ratio, top / ratio), device);
}

}  // namespace platform_detail

namespace {

// Paints the parts of the bitmap that Qt asks for: after a canvas change, only the
// rectangles that the change touched.
class ImageWidget final : public QWidget {
public:
    ImageWidget(const TImage& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        const QImage* bitmap = owner_.Bitmap();
        if (bitmap == nullptr) {
            return;  // the parent's background shows, as where the bitmap ends
        }
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        const bool whole = ratio == std::floor(ratio);
        for (const QRect& rect : event->region()) {
            if (!whole) {
                platform_detail::DrawAligned(painter, *bitmap, rect,
                                             bitmap->size().boundedTo(size()), ratio);
                continue;
            }
            const QRect part = rect & bitmap->rect();
            if (!part.isEmpty()) {
                painter.drawImage(part.topLeft(), *bitmap, part);
            }
        }
    }

private:
    const TImage& owner_;
};

}  // namespace

TImage::TImage(TWinControl* parent)
    : TControl(parent, new ImageWidget(*this, parent->Widget())),
      resizeWatcher_(new platform_detail::EventWatcher(
          Widget(), QEvent::Resize, [this] { Application.CallHandler(OnResize); })) {
    SetAccessibleRole(TAccessibleRole::Image);
}

// The watcher goes first: the widget outlives this part of the object by a little, and must
// not call back into it.
TImage::~TImage() {
    delete resizeWatcher_;
}

TCanvas& TImage::Canvas() {
    if (bitmap_ == nullptr) {
        SetBitmapSize(Width(), Height());
    }
    return *canvas_;
}

std::pair<int, int> TImage::MaxBitmapSize() {
    constexpr int kUnknown = 16384;
    // The offscreen platform's screen is a stand-in of 800 × 600 that no window keeps to.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize desktop = screen->virtualSize();  // all screens, in logical pixels
            if (!desktop.isEmpty()) {
                return {desktop.width(), desktop.height()};
            }
        }
    }
    return {kUnknown, kUnknown};
}

void TImage::SetBitmapSize(int width, int height) {
    // No more than a screen can show: a window made larger than every screen (a window
    // system allows 32767 × 32767) is clipped, as when it shrinks, not held in memory.
    const auto [maxWidth, maxHeight] = MaxBitmapSize();
    width = std::clamp(width, 0, maxWidth);
    height = std::clamp(height, 0, maxHeight);
    if (bitmap_ != nullptr && bitmap_->width() == width && bitmap_->height() == height) {
        return;
    }
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (bitmap_ != nullptr) {
        // A bitmap without width has no rows to copy from or to: QImage makes it null.
        const int rows =
            bitmap_->isNull() || resized.isNull() ? 0 : std::min(height, bitmap_->height());
        const auto bytes =
            static_cast<std::size_t>(std::min(width, bitmap_->width())) * sizeof(QRgb);
        for (int y = 0; y < rows; ++y) {
            std::memcpy(resized.scanLine(y), bitmap_->constScanLine(y), bytes);
        }
        *bitmap_ = std::move(resized);  // the canvas keeps drawing on the same object
    } else {
        bitmap_ = std::make_unique<QImage>(std::move(resized));
        canvas_ = std::make_unique<TCanvas>(*bitmap_, Widget());
    }
    Widget()->update();
}

int TImage::BitmapWidth() const {
    return bitmap_ != nullptr ? bitmap_->width() : 0;
}
int TImage::BitmapHeight() const {
    return bitmap_ != nullptr ? bitmap_->height() : 0;
}
