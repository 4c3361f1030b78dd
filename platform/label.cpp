#include "platform/label.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>

#include "platform/event_watcher.h"
#include "platform/qt_string.h"

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new QLabel(parent->Widget())),
      // Sizes the label again when the font it inherits changes.
      fontWatcher_(new platform_detail::EventWatcher(Widget(), QEvent::FontChange,
                                                     [this] { AdjustSize(); })) {
    // The captions carry no accelerator keys and no markup.
    static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
}

// The watcher goes first: the widget outlives this part of the object by a little, and
// must not call back into it.
TLabel::~TLabel() {
    delete fontWatcher_;
}

void TLabel::SetCaption(std::string_view caption) {
    static_cast<QLabel*>(Widget())->setText(platform_detail::ToQString(caption));
    AdjustSize();
}

std::string TLabel::Caption() const {
    return static_cast<const QLabel*>(Widget())->text().toStdString();
}

void TLabel::AdjustSize() {
    Widget()->resize(Widget()->sizeHint());
}
