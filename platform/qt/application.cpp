#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/desktop/display.h"
#include "platform/qt/event_watcher.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/screen_hold.h"
#include "platform/qt/widget.h"

struct platform_backend::ApplicationPart {
    std::unique_ptr<QApplication> qtApplication;
    bool showingError = false;
    std::optional<TAskedGeometry> askedGeometry;  // -geometry, for the main form
};

namespace {

// Qt must never see a C++ exception: the handlers the platform calls are guarded one by
// one (CallHandler), and this catches whatever else escapes an event on its way back.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Application.HandleException(std::current_exception());
            return false;
        }
    }
};

// Runs a function once, from the event loop, right after a window's first paint (and so after
// the frame has gone to the window system), then goes.
class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            QTimer::singleShot(0, parent(), std::move(then_));
            then_ = nullptr;
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

// What the application object leaves to the end of the process (see ~TApplication). Plain
// pointers in static storage are never destroyed, and the leak checker still reaches the
// objects through them.
std::vector<std::unique_ptr<TControl>>* leftForms = nullptr;
QApplication* leftQtApplication = nullptr;

}  // namespace

TApplication::TApplication() : part_(std::make_unique<platform_backend::ApplicationPart>()) {}

TApplication::~TApplication() {
    if (part_->qtApplication == nullptr && forms_.empty()) {
        return;  // the way out through Finalize
    }
    // The program is ending through exit() without Finalize: Qt's X11 plugin calls it from
    // inside the message loop when the display goes away. Static objects go in the reverse
    // order of their construction, and Qt builds most of its own on first use, after this
    // one: by now they are gone (the pointing devices, the accessibility cache), and a widget
    // destroyed now reaches them. A handler registered with atexit once the Qt application
    // exists does not help: the statics Qt builds later still go before it. So the forms and
    // the Qt application are left to the end of the process, untouched, as a program that
    // keeps them on main's stack leaves them; that is the way out Qt's exit() is made for.
    leftForms = new std::vector<std::unique_ptr<TControl>>(std::move(forms_));
    leftQtApplication = part_->qtApplication.release();
    mainForm_ = nullptr;
    mainControl_ = nullptr;
}

void TApplication::Initialize(int& argc, char** argv) {
    if (part_->qtApplication == nullptr) {
        KeepBrokenConnectionsFromKilling();
        // A platform plugin that cannot start (no display, a server that refuses the
        // connection) ends Qt's start in a fatal message, which Qt follows with an abort and a
        // core dump: the program ends with one line and status 1 instead, as it does when
        // the display goes away later.
        platform_detail::InstallQtMessageRules(argc > 0 ? argv[0] : nullptr);
        part_->askedGeometry = platform_detail::TakeGeometryArguments(argc, argv);
        part_->qtApplication = std::make_unique<GuardedApplication>(argc, argv);
        platform_detail::EndQtStart();
        platform_detail::InstallQtTranslations();  // the error box's buttons, for one
    }
}

void TApplication::Run() {
    if (mainControl_ == nullptr || part_->qtApplication == nullptr) {
        return;
    }
    QWidget* window = platform_qt::Widget(*mainControl_);
    // Closing the main form ends the message loop, whatever other windows (an error box)
    // are still open. The watcher goes with the window.
    new platform_detail::EventWatcher(window, QEvent::Close, [] { QCoreApplication::quit(); });
    platform_detail::ShowHeldToScreen(*window, part_->askedGeometry);
    QApplication::exec();
}

void TApplication::HandlerDone() noexcept {}

void TApplication::Post(TNotifyEvent handler) {
    if (part_->qtApplication == nullptr) {
        return;
    }
    QTimer::singleShot(0, part_->qtApplication.get(),
                       [this, handler = std::move(handler)] { CallHandler(handler); });
}

void TApplication::SetIcon(std::string_view folder) {
    if (part_->qtApplication == nullptr) {
        return;
    }
    // Each size drawn beforehand, so that Qt scales nothing. Read by Qt's own PNG reader: a
    // reader that may detect the format loads and asks every image format plugin there is,
    // even when it is told the format (an SVG one among them, and Qt's SVG module with it).
    auto apply = [folder = QDir(platform_detail::ToQString(folder))] {
        QIcon icon;
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
            QImageReader reader(folder.filePath(file), "png");
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(std::move(image)));  // converted in place
            }
        }
        QApplication::setWindowIcon(icon);
    };
    if (mainControl_ == nullptr) {
        apply();
        return;
    }
    // Not part of opening the window: it waits until the main form has painted its first
    // frame, and the window manager shows the icon a moment later.
    new FirstPaintWatcher(platform_qt::Widget(*mainControl_), std::move(apply));
}

void TApplication::SetDesktopFileName(std::string_view name) {
    QGuiApplication::setDesktopFileName(platform_detail::ToQString(name));
}

void TApplication::Finalize() {
    DestroyForms();
    part_->qtApplication.reset();
}

std::string TApplication::Title() const {
    return QApplication::applicationName().toStdString();
}

void TApplication::ShowException(const std::exception_ptr& error) {
    if (part_->showingError || part_->qtApplication == nullptr) {
        return;
    }
    // Reset on every way out of the box, an exception from Qt's allocation included.
    struct ShowingError {
        bool& flag;
        explicit ShowingError(bool& f) : flag(f) { flag = true; }
        ~ShowingError() { flag = false; }
    } showing(part_->showingError);
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr && mainControl_ != nullptr) {
        parent = platform_qt::Widget(*mainControl_);
    }
    // The message may repeat outside input (a record's path): plain text, never Qt's guess at
    // rich text, which would render a name such as "<h1>Big" as markup.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()),
                    QString::fromStdString(ExceptionMessage(error)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
