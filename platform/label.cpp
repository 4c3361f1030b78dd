#include "platform/label.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>

#include "platform/event_watcher.h"

TLabel::TLabel(TWinControl* parent) : TControl(parent, new QLabel(parent->Widget())) {
    // The captions carry no accelerator keys and no markup.
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
    // Sizes the label again when the font it inherits changes. Owned by the widget, which
    // goes with this label.
    new platform_detail::EventWatcher(Widget(), QEvent::FontChange, [this] { AdjustSize(); });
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

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    // Qt's buddy gives the relations; without an ampersand in the caption it makes no key.
    static_cast<QLabel*>(Widget())->setBuddy(control != nullptr ? control->Widget() : nullptr);
}

void TLabel::AdjustSize() {
    if (autoSize_) {
        Widget()->resize(Widget()->sizeHint());
    }
}
