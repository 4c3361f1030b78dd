#include "platform/button.h"

#include <QApplication>
#include <QPushButton>
#include <QString>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/widget.h"

namespace {

QPushButton* ButtonOf(const TButton& button) {
    return static_cast<QPushButton*>(platform_qt::Widget(button));
}

}  // namespace

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, platform_qt::PartOf(new QPushButton(platform_qt::Widget(*parent)))) {
    QPushButton* button = ButtonOf(*this);
    // There is no default button: Return does not click the button that had the focus last.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        // A mouse press has moved the focus here already and a key press came to the focused
        // button; a click from an assistive technology or from code has not, and the control
        // being left must still see its focus go before the handler reads it.
        if (QApplication::focusWidget() != button) {
            button->setFocus(Qt::OtherFocusReason);
        }
        RunHandler(OnClick);
    });
}

void TButton::SetCaption(std::string_view caption) {
    ButtonOf(*this)->setText(platform_detail::ToQString(caption));
}

std::string TButton::Caption() const {
    return ButtonOf(*this)->text().toStdString();
}

void TButton::Click() {
    ButtonOf(*this)->click();  // does nothing when disabled
}
