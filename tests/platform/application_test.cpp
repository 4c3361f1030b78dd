#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "qt_test_support.h"

TEST(ErrorHandler, AnExceptionEscapingAHandlerIsReportedAndTheProgramGoesOn) {
    ErrorRecorder errors;
    int after = 0;
    Application.CallHandler([] { throw std::out_of_range("index 3"); });
    Application.CallHandler([] { throw 42; });
    Application.CallHandler([&after] { ++after; });
    Application.CallHandler(nullptr);  // no handler: nothing runs
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"index 3", "Unknown exception"}));
    EXPECT_THROW(std::rethrow_exception(errors.errors[0]), std::out_of_range);
    EXPECT_EQ(after, 1);
}

TEST(ErrorHandler, CatchesAClickHandlerDeliveredByQtAndTheButtonWorksOn) {
    ErrorRecorder errors;
    TForm form;
    TButton button(&form);
    button.SetBounds(0, 0, 75, 25);
    int clicks = 0;
    button.OnClick = [&clicks] {
        if (++clicks == 1) {
            throw std::runtime_error("first click failed");
        }
    };
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    QTest::mouseClick(platform_qt::Widget(button), Qt::LeftButton);
    QTest::mouseClick(platform_qt::Widget(button), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"first click failed"});
}

TEST(ErrorHandler, CatchesWhatEscapesAnyOtherEventBeforeQtSeesIt) {
    ErrorRecorder errors;
    class Throwing final : public QObject {
    public:
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User) {
                throw std::runtime_error("from an event");
            }
            return QObject::event(event);
        }
    } receiver;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"from an event"});
}

TEST(ErrorHandler, ByDefaultShowsTheMessageInOneErrorBox) {
    ASSERT_FALSE(Application.OnException);
    std::string text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int boxesWhileOpen = 0;
    // The box is modal: look at it from within its own message loop, then close it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text().toStdString();
        title = box->windowTitle().toStdString();
        icon = box->icon();
        format = box->textFormat();
        // A second error while the box is open does not stack a second box.
        Application.HandleException(std::make_exception_ptr(std::runtime_error("again")));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            boxesWhileOpen += qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible();
        }
        box->accept();
    });
    // A message that repeats a path of markup shows it as it is written.
    const std::string message = "cannot write <h1>Big<font color=red>run.csv: No space left";
    Application.HandleException(std::make_exception_ptr(std::runtime_error(message)));
    EXPECT_EQ(text, message);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(title, Application.Title());
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(boxesWhileOpen, 1);
}

namespace {

class MainForm : public TForm {
public:
    MainForm() {
        OnCreate = [this] { ++creates; };
    }
    int creates = 0;
};

}  // namespace

TEST(Application, CreateFormMakesTheMainFormAndRunEndsWhenItIsClosed) {
    MainForm* form = nullptr;
    Application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->creates, 1);
    EXPECT_EQ(Application.MainForm(), form);
    MainForm* second = nullptr;
    Application.CreateForm(second);
    EXPECT_EQ(Application.MainForm(), form);  // the first one stays the main form

    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = platform_qt::Widget(*form)->isVisible();
        second->Show();  // another open window does not keep the loop going
        form->Close();
    });
    Application.Run();
    EXPECT_TRUE(shown);
}

// Qt's X11 plugin ends the program so when the display goes away; the static objects then go
// while a form is open and the message loop runs.
TEST(ApplicationDeathTest, ExitFromInsideTheMessageLoopEndsWithItsStatusAndNoCrash) {
    EXPECT_EXIT(
        {
            MainForm* form = nullptr;
            Application.CreateForm(form);
            QTimer::singleShot(0, [] { std::exit(1); });
            Application.Run();
        },
        testing::ExitedWithCode(1), "");
}

// What Qt prints once it runs goes through the program's rules: the control characters of
// outside input that Qt repeats are shown escaped, the rest of the line as Qt writes it.
TEST(Application, QtsMessagesHaveTheirControlCharactersEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Qt writes its messages to the debugger where no console is attached";
#endif
    testing::internal::CaptureStderr();
    qWarning("a window named %s", "\x1b]0;owned\x07 \x1b[2J\xc2\x9f!");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "a window named \\e]0;owned\\x07 \\e[2J\\xC2\\x9F!\n");
}
