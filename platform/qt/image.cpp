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
#include <cstdint>
#include <cstring>

#include "platform/qt/bitmap_surface.h"
#include "platform/qt/control_part.h"
#include "platform/qt/event_watcher.h"
#include "platform/qt/qt_aligned_drawing.h"
#include "platform/qt/widget.h"
#include "platform/raster.h"

using platform_backend::Part;

namespace {

struct ImagePart final : platform_backend::ControlPart {
    using ControlPart::ControlPart;

    std::unique_ptr<QImage> bitmap;  // nullptr until the first SetBitmapSize
    std::unique_ptr<platform_qt::BitmapSurface> surface;
};

}  // namespace

const QImage* platform_qt::Bitmap(const TImage& image) {
    return Part<ImagePart>(image).bitmap.get();
}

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
    const raster::TDeviceGrid grid{ratio};
    const raster::TPixelRect rect = grid.Touched({part.x(), part.y(), part.width(), part.height()},
                                                 shown.width(), shown.height());
    if (rect.Empty()) {
        return;
    }
    QImage device(rect.width, rect.height, QImage::Format_RGB32);
    // Read only: the grid writes to the device pixels alone.
    auto* const pixels =
        const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(bitmap.constBits()));
    grid.Draw({pixels, bitmap.width(), bitmap.height(), bitmap.bytesPerLine() / 4},
              {reinterpret_cast<std::uint32_t*>(device.bits()), device.width(), device.height(),
               device.bytesPerLine() / 4},
              rect.left, rect.top);
    device.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(rect.left / ratio, rect.top / ratio), device);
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
        const QImage* bitmap = platform_qt::Bitmap(owner_);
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
    : TControl(parent, platform_backend::ControlPartPtr(
                           new ImagePart(new ImageWidget(*this, platform_qt::Widget(*parent))))) {
    SetAccessibleRole(TAccessibleRole::Image);
    platform_backend::ControlPart& part = Part(*this);
    part.watchers.push_back(new platform_detail::EventWatcher(part.widget, QEvent::Resize,
                                                              [this] { RunHandler(OnResize); }));
}

TImage::~TImage() = default;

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

TCanvasSurface& TImage::ResizeBitmap(int width, int height) {
    ImagePart& impl = Part<ImagePart>(*this);
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (impl.bitmap != nullptr) {
        platform_qt::BitmapSurface target(resized, nullptr);
        raster::CopyOverlap(impl.surface->Pixels(), target.Pixels());
        *impl.bitmap = std::move(resized);  // the canvas keeps drawing on the same object
    } else {
        impl.bitmap = std::make_unique<QImage>(std::move(resized));
        impl.surface = std::make_unique<platform_qt::BitmapSurface>(*impl.bitmap, impl.widget);
    }
    impl.widget->update();
    return *impl.surface;
}

int TImage::BitmapWidth() const {
    const QImage* bitmap = platform_qt::Bitmap(*this);
    return bitmap != nullptr ? bitmap->width() : 0;
}
int TImage::BitmapHeight() const {
    const QImage* bitmap = platform_qt::Bitmap(*this);
    return bitmap != nullptr ? bitmap->height() : 0;
}
