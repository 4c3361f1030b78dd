// The window's announcements as a Windows screen reader is to hear them: each Start, Stop and
// weiter raises one UI Automation notification on the window's provider, with the text Orca
// hears on Linux, in the program's language. The system's UiaRaiseNotificationEvent is
// replaced by a stand-in that keeps each call (Wine 8 has none).
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/qt/uia_notification.h"
#include "platform/qt/widget.h"
#include "platform/translation.h"
#include "window/accessible_text.h"
#include "window/simulation_form.h"

namespace {

using namespace platform_qt;

struct Notification {
    HWND elementWindow;  // the window of the element it was raised on
    UiaNotificationKind kind;
    UiaNotificationProcessing processing;
    std::wstring text;
    std::wstring activity;
};

constexpr PROPERTYID kNativeWindowHandle = 30020;  // UIA_NativeWindowHandlePropertyId

// The window a provider's element is of: its own window handle, or its host provider's (a
// provider within a window gives the window's host provider as its host).
HWND WindowOfElement(IRawElementProviderSimple* provider) {
    if (provider == nullptr) {
        return nullptr;
    }
    VARIANT value;
    VariantInit(&value);
    HWND window = nullptr;
    if (SUCCEEDED(provider->GetPropertyValue(kNativeWindowHandle, &value)) && value.vt == VT_I4) {
        window = reinterpret_cast<HWND>(static_cast<INT_PTR>(value.lVal));
    }
    VariantClear(&value);
    IRawElementProviderSimple* host = nullptr;
    if (window == nullptr && SUCCEEDED(provider->get_HostRawElementProvider(&host)) &&
        host != nullptr) {
        window = WindowOfElement(host);
        host->Release();
    }
    return window;
}

std::vector<Notification> raised;

HRESULT WINAPI KeepNotification(IRawElementProviderSimple* provider, UiaNotificationKind kind,
                                UiaNotificationProcessing processing, BSTR displayString,
                                BSTR activityId) {
    raised.push_back({WindowOfElement(provider), kind, processing,
                      std::wstring(displayString, SysStringLen(displayString)),
                      std::wstring(activityId, SysStringLen(activityId))});
    return S_OK;
}

std::wstring Wide(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdWString();
}

HWND WindowOf(const TForm& form) {
    return reinterpret_cast<HWND>(platform_qt::Widget(form)->internalWinId());
}

class WindowsAnnouncements : public testing::Test {
protected:
    void SetUp() override {
        raised.clear();
        before_ = UseUiaRaiseNotificationEvent(&KeepNotification);
    }
    void TearDown() override {
        UseUiaRaiseNotificationEvent(before_);
        UseLanguage("en");
    }

private:
    UiaRaiseNotificationEventFunction before_ = nullptr;
};

// The element the notifications are raised on: the window's, whose provider is its own
// (Qt's) where the system gives it back from WM_GETOBJECT, else its host provider, which UI
// Automation joins with Qt's into the window's one element. A window of no provider of its
// own still has the host provider.
TEST_F(WindowsAnnouncements, TheElementIsTheWindows) {
    const HWND window = WindowOf(*SimulationForm);
    ASSERT_NE(window, nullptr);
    const HWND plain = CreateWindowExW(0, L"STATIC", L"plain", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    for (const HWND each : {window, plain}) {
        IRawElementProviderSimple* provider = WindowProvider(each);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(WindowOfElement(provider), each);
        provider->Release();
    }
    DestroyWindow(plain);
}

// Start, Stop and weiter, in English and in German: one notification each, at once, with the
// text of the Linux announcement, replacing one not yet spoken.
TEST_F(WindowsAnnouncements, StartStopAndWeiterRaiseOneNotificationEach) {
    struct Press {
        TButton TSimulationForm::*button;
        TRunChange change;
    };
    const Press presses[] = {{&TSimulationForm::StartButton, TRunChange::Started},
                             {&TSimulationForm::StopButton, TRunChange::Paused},
                             {&TSimulationForm::WeiterButton, TRunChange::Resumed}};
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        for (const Press& press : presses) {
            raised.clear();
            (SimulationForm->*press.button).Click();
            const std::wstring expected = Wide(RunChangeAnnouncement(press.change));
            SCOPED_TRACE(QString::fromStdWString(expected).toStdString());
            ASSERT_EQ(raised.size(), 1u);
            const Notification& notification = raised[0];
            EXPECT_EQ(notification.text, expected);
            // NotificationKind_Other and NotificationProcessing_MostRecent, as documented.
            EXPECT_EQ(static_cast<int>(notification.kind), 4);
            EXPECT_EQ(static_cast<int>(notification.processing), 3);
            EXPECT_EQ(notification.activity, kAnnouncementActivity);
            EXPECT_EQ(notification.elementWindow, WindowOf(*SimulationForm));
        }
    }
    UseLanguage("de");
    SimulationForm->StopButton.Click();
    EXPECT_EQ(raised.back().text, L"Angehalten");
}

// Where the system has no UiaRaiseNotificationEvent the buttons work as before, silently.
TEST_F(WindowsAnnouncements, WithoutTheFunctionTheButtonsStillWork) {
    UseUiaRaiseNotificationEvent(nullptr);
    SimulationForm->StartButton.Click();
    SimulationForm->StopButton.Click();
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(SimulationForm->WeiterButton.Enabled());
    EXPECT_EQ(SimulationForm->RunAnnouncement.Message(), RunChangeAnnouncement(TRunChange::Paused));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application.Initialize(argc, argv);
    Application.CreateForm(SimulationForm);
    SimulationForm->Show();
    QApplication::processEvents();
    const int status = RUN_ALL_TESTS();
    Application.Finalize();
    return status;
}
