#include "platform/form.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QObject>
#include <QPalette>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_color.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/screen_hold.h"
#include "platform/qt/widget.h"

using platform_qt::Widget;

namespace {

// Hands the form the keys its controls left: a key press comes to the window's own widget
// only when the focused control and every parent between ignored it, and a line edit (a spin
// edit's text) takes every key that types.
class KeyFilter final : public QObject {
public:
    KeyFilter(QWidget* window, TForm& form) : QObject(window), form_(form) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !form_.OnKeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        constexpr Qt::KeyboardModifiers kCommands =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if ((key->modifiers() & kCommands) != 0 || text.size() != 1 || text[0].unicode() < 0x20 ||
            text[0].unicode() > 0x7E) {
            return QObject::eventFilter(watched, event);
        }
        const char character = static_cast<char>(text[0].unicode());
        RunHandler([this, character] { form_.OnKeyPress(character); });
        return true;
    }

private:
    TForm& form_;
};

}  // namespace

TForm::TForm() : TWinControl(nullptr, platform_qt::PartOf(new QWidget())) {
    SetAccessibleRole(TAccessibleRole::Window);
    new KeyFilter(Widget(*this), *this);  // owned by the window's widget
}

TForm::~TForm() = default;

void TForm::SetCaption(std::string_view caption) {
    Widget(*this)->setWindowTitle(platform_detail::ToQString(caption));
}

std::string TForm::Caption() const {
    return Widget(*this)->windowTitle().toStdString();
}

void TForm::SetColor(TColor color) {
    QWidget* widget = Widget(*this);
    // Edits a copy of the current palette, so that the text colour set by SetFont survives.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, platform_detail::ToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    QWidget* widget = Widget(*this);
    QFont qtFont(QString::fromStdString(font.Name));
    // The sign is dropped: -13 and 13 both give 13 pixels.
    qtFont.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    widget->setFont(qtFont);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, platform_detail::ToQColor(font.Color));
    widget->setPalette(palette);
}

void TForm::SetPosition(int left, int top) {
    Widget(*this)->move(left, top);
}

void TForm::SetClientSize(int width, int height) {
    Widget(*this)->resize(width, height);
    // Qt holds back a hidden widget's resize event until it is shown, so the watcher alone would
    // leave the children unplaced until then.
    AlignControls();
}

void TForm::SetMinClientSize(int width, int height) {
    Widget(*this)->setMinimumSize(width, height);
}

int TForm::MinClientWidth() const {
    return Widget(*this)->minimumWidth();
}
int TForm::MinClientHeight() const {
    return Widget(*this)->minimumHeight();
}

void TForm::Show() {
    platform_detail::ShowHeldToScreen(*Widget(*this), std::nullopt);
}

double TForm::ScaleFactor() const {
    // The window's own ratio, as Qt keeps it (a qreal): devicePixelRatioF() goes through an
    // integer metric that rounds a tiny factor to 0 and overflows a huge one.
    const QWidget* widget = Widget(*this);
    const QWindow* window = widget->windowHandle();
    // Before the native window exists, the ratio of the widget's screen stands in.
    return window != nullptr ? window->devicePixelRatio() : widget->screen()->devicePixelRatio();
}

void TForm::Close() {
    Widget(*this)->close();
}

TWinControl* TForm::ActiveControl() {
    // The window remembers its focus widget even while another window is active.
    QWidget* focus = Widget(*this)->focusWidget();
    if (focus == nullptr) {
        return nullptr;
    }
    for (TWinControl* stop : TabSequence()) {
        if (Widget(*stop) == focus) {
            return stop;
        }
    }
    // The focus is on a widget outside the tab sequence.
    return nullptr;
}
