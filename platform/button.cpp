#include "platform/button.h"

#include <QApplication>
#include <QPushButton>
#include <QString>

#include "platform/application.h"
#include "platform/detail/qt_string.h"

TButton::TButton(TWinControl* parent) : TWinControl(parent, new QPushButton(parent->Widget())) {
    auto* button = static_cast<QPushButton*>(Widget());
    // There is no default button: Return does not click the button that had the focus last.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Clicked(); });
}

void TButton::SetCaption(std::string_view caption) {
    static_cast<QPushButton*>(Widget())->setText(platform_detail::ToQString(caption));
}

std::string TButton::Caption() const {
    return static_cast<const QPushButton*>(Widget())->text().toStdString();
}

void TButton::Click() {
    static_cast<QPushButton*>(Widget())->click();  // does nothing when disabled
}

void TButton::Clicked() {
    // A mouse press has moved the focus here already and a key press came to the focused
    // button; a click from an assistive technology or from code has not, and the control
    // being left must still see its focus go before the handler reads it.
    if (QApplication::focusWidget() != Widget()) {
        Widget()->setFocus(Qt::OtherFocusReason);
    }
    Application.CallHandler(OnClick);
}
