#include "platform/image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/detail/event_watcher.h"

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
        for (const QRect& rect : event->region()) {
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

void TImage::SetBitmapSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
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
