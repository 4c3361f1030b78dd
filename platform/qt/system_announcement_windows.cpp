#include <windows.h>

#include <oleacc.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include "platform/qt/system_announcement.h"
#include "platform/qt/uia_notification.h"

namespace platform_qt {

namespace {

using UiaHostProviderFromHwndFunction = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

// uiautomationcore.dll from the system folder, loaded once and kept: MinGW-w64 has no import
// library for it, and a program that imported UiaRaiseNotificationEvent would not start where
// the DLL lacks it.
HMODULE UiaCore() {
    static const HMODULE module =
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

template <typename Function>
Function UiaCoreFunction(const char* name) {
    const HMODULE module = UiaCore();
    if (module == nullptr) {
        return nullptr;
    }
    // Through a function pointer of no arguments, the one cast GCC takes between unrelated
    // function types without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

UiaRaiseNotificationEventFunction& RaiseNotification() {
    static UiaRaiseNotificationEventFunction function = SystemUiaRaiseNotificationEvent();
    return function;
}

// A BSTR that frees itself.
class Bstr {
public:
    explicit Bstr(const wchar_t* text, UINT length) : bstr_(SysAllocStringLen(text, length)) {}
    ~Bstr() { SysFreeString(bstr_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return bstr_; }

private:
    BSTR bstr_;
};

}  // namespace

UiaRaiseNotificationEventFunction SystemUiaRaiseNotificationEvent() {
    return UiaCoreFunction<UiaRaiseNotificationEventFunction>("UiaRaiseNotificationEvent");
}

UiaRaiseNotificationEventFunction UseUiaRaiseNotificationEvent(
    UiaRaiseNotificationEventFunction function) {
    const UiaRaiseNotificationEventFunction before = RaiseNotification();
    RaiseNotification() = function;
    return before;
}

IRawElementProviderSimple* WindowProvider(HWND window) {
    // The window's own provider, asked for as UI Automation asks: Qt's window procedure
    // answers WM_GETOBJECT for the root object with UiaReturnRawElementProvider and its
    // provider for the window. Where that answer is one ObjectFromLresult reads, it gives the
    // provider back (the window is this thread's, so the message is a plain call); Wine 8's
    // answer holds a node of its own, which is no provider.
    const LRESULT result =
        SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(kUiaRootObjectId));
    IRawElementProviderSimple* provider = nullptr;
    if (result > 0 && SUCCEEDED(ObjectFromLresult(result, IID_IRawElementProviderSimple, 0,
                                                  reinterpret_cast<void**>(&provider)))) {
        return provider;
    }
    // Else the window's host provider: UI Automation joins it with the window's own into the
    // one element of the window that a screen reader sees.
    const auto hostProvider =
        UiaCoreFunction<UiaHostProviderFromHwndFunction>("UiaHostProviderFromHwnd");
    if (hostProvider != nullptr && SUCCEEDED(hostProvider(window, &provider))) {
        return provider;
    }
    return nullptr;
}

void AnnounceToSystem(const QWidget& notification, const QString& message) {
    const UiaRaiseNotificationEventFunction raise = RaiseNotification();
    // Without the function (older Windows, Wine) the announcement is Qt's notification alone;
    // a window not yet created is not there for a screen reader to hear.
    const WId id = notification.window()->internalWinId();
    if (raise == nullptr || id == 0) {
        return;
    }
    IRawElementProviderSimple* provider = WindowProvider(reinterpret_cast<HWND>(id));
    if (provider == nullptr) {
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const Bstr text(reinterpret_cast<const wchar_t*>(message.utf16()),
                    static_cast<UINT>(message.size()));
    const Bstr activity(kAnnouncementActivity, static_cast<UINT>(wcslen(kAnnouncementActivity)));
    // Nothing to do when it fails: the notification is shown still.
    raise(provider, kAnnouncementKind, kAnnouncementProcessing, text.get(), activity.get());
    provider->Release();
}

}  // namespace platform_qt
