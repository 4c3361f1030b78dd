#include "platform/label.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>

// Sizes the label again when the font it inherits changes.
class TLabel::FontWatcher final : public QObject {
public:
    FontWatcher(TLabel& owner, QWidget* widget) : QObject(widget), owner_(owner) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            owner_.AdjustSize();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TLabel& owner_;
};

TLabel::TLabel(TWinControl* parent) : TControl(parent, new QLabel(parent->Widget())) {
    // The captions carry no accelerator keys and no markup.
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
    new FontWatcher(*this, Widget());  // owned by the widget, which goes with this label
}

void TLabel::SetCaption(std::string_view caption) {
    static_cast<QLabel*>(Widget())->setText(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    AdjustSize();
}

std::string TLabel::Caption() const {
    return static_cast<const QLabel*>(Widget())->text().toStdString();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (autoSize_) {
        Widget()->resize(Widget()->sizeHint());
    }
}
