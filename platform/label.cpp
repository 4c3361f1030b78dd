#include "platform/label.h"

#include <QEvent>
#include <QLabel>
#include <QString>

#include "platform/detail/qt_string.h"

namespace {

// A label that takes the size of its caption again once it has taken in a new font. It
// must see the font change after QLabel has: QLabel drops the size it worked out for the
// old font only then, so an event filter, which comes first, would get the old size.
class LabelWidget final : public QLabel {
public:
    explicit LabelWidget(QWidget* parent) : QLabel(parent) {
        // The captions carry no accelerator keys and no markup.
        setTextFormat(Qt::PlainText);
    }

    void FitCaption() { resize(sizeHint()); }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            FitCaption();
        }
    }
};

}  // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent, new LabelWidget(parent->Widget())) {}

void TLabel::SetCaption(std::string_view caption) {
    auto* label = static_cast<LabelWidget*>(Widget());
    label->setText(platform_detail::ToQString(caption));
    label->FitCaption();
}

std::string TLabel::Caption() const {
    return static_cast<const QLabel*>(Widget())->text().toStdString();
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    // Qt's buddy gives the relations; without an ampersand in the caption it makes no key.
    static_cast<QLabel*>(Widget())->setBuddy(control != nullptr ? control->Widget() : nullptr);
}
