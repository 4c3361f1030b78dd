#include "platform/label.h"

#include <QEvent>
#include <QLabel>
#include <QString>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/widget.h"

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

LabelWidget* LabelOf(const TLabel& label) {
    return static_cast<LabelWidget*>(platform_qt::Widget(label));
}

}  // namespace

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, platform_qt::PartOf(new LabelWidget(platform_qt::Widget(*parent)))) {}

void TLabel::SetCaption(std::string_view caption) {
    LabelWidget* label = LabelOf(*this);
    label->setText(platform_detail::ToQString(caption));
    label->FitCaption();
}

std::string TLabel::Caption() const {
    return LabelOf(*this)->text().toStdString();
}

void TLabel::SetFocusControl(TWinControl* control) {
    // No buddy: with captions of plain text Qt's buddy would make no key, only the labelled-by
    // and label-for relations, and Orca says a control's label before its name, which begins
    // with the caption already.
    focusControl_ = control;
}
