#include "platform/form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "platform/application.h"
#include "platform/detail/event_watcher.h"
#include "platform/detail/qt_color.h"
#include "platform/detail/qt_string.h"
#include "platform/detail/screen_hold.h"

TForm::TForm()
    : TWinControl(nullptr, new QWidget()),
      // Closing the main form ends the message loop, whatever other windows (an error box)
      // are still open.
      closeWatcher_(new platform_detail::EventWatcher(Widget(), QEvent::Close, [this] {
          if (Application.MainForm() == this) {
              QCoreApplication::quit();
          }
      })) {
    SetAccessibleRole(TAccessibleRole::Window);
}

TForm::~TForm() {
    delete closeWatcher_;
}

void TForm::AfterConstruction() {
    UpdateTabOrder();
    // The first tab stop takes the focus; Qt hands it on when the window is activated.
    if (TWinControl* first = FirstTabStop()) {
        first->Widget()->setFocus(Qt::OtherFocusReason);
    }
    Application.CallHandler(OnCreate);
}

void TForm::SetCaption(std::string_view caption) {
    Widget()->setWindowTitle(platform_detail::ToQString(caption));
}

std::string TForm::Caption() const {
    return Widget()->windowTitle().toStdString();
}

void TForm::SetColor(TColor color) {
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, platform_detail::ToQColor(color));
    Widget()->setPalette(palette);
    Widget()->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    QFont qtFont(QString::fromStdString(font.Name));
    qtFont.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    Widget()->setFont(qtFont);
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::WindowText, platform_detail::ToQColor(font.Color));
    Widget()->setPalette(palette);
}

void TForm::SetPosition(int left, int top) {
    Widget()->move(left, top);
}

void TForm::SetClientSize(int width, int height) {
    Widget()->resize(width, height);
    AlignControls();
}

int TForm::ClientWidth() const {
    return Widget()->width();
}
int TForm::ClientHeight() const {
    return Widget()->height();
}

void TForm::SetMinClientSize(int width, int height) {
    Widget()->setMinimumSize(width, height);
}

int TForm::MinClientWidth() const {
    return Widget()->minimumWidth();
}
int TForm::MinClientHeight() const {
    return Widget()->minimumHeight();
}

void TForm::Show() {
    Widget()->show();  // takes -geometry, when given, as the window is made
    platform_detail::HoldToScreen(*Widget());
}

double TForm::ScaleFactor() const {
    // The window's own ratio, as Qt keeps it (a qreal): devicePixelRatioF() goes through an
    // integer metric that rounds a tiny factor to 0 and overflows a huge one.
    const QWindow* window = Widget()->windowHandle();
    return window != nullptr ? window->devicePixelRatio() : Widget()->screen()->devicePixelRatio();
}

void TForm::Close() {
    Widget()->close();
}

TWinControl* TForm::ActiveControl() {
    QWidget* focus = Widget()->focusWidget();
    if (focus == nullptr) {
        return nullptr;
    }
    for (TWinControl* stop : TabSequence()) {
        if (stop->Widget() == focus) {
            return stop;
        }
    }
    return nullptr;
}
