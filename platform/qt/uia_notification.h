#pragma once
// UI Automation's notification event, for the Windows announcement: the function, looked up at
// run time, and the provider it is raised on.

// windows.h first: the others need its types.
#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

namespace platform_qt {

/// NotificationKind, with the values UIAutomationCore documents (MinGW-w64's headers lack it).
enum class UiaNotificationKind : int {
    ItemAdded = 0,
    ItemRemoved = 1,
    ActionCompleted = 2,
    ActionAborted = 3,
    Other = 4,
};

/// NotificationProcessing, with the values UIAutomationCore documents.
enum class UiaNotificationProcessing : int {
    ImportantAll = 0,
    ImportantMostRecent = 1,
    All = 2,
    MostRecent = 3,
    CurrentThenMostRecent = 4,
};

/// The object id of UI Automation's WM_GETOBJECT, UiaRootObjectId (MinGW-w64's
/// uiautomationcoreapi.h, which has it, names a parameter "new", which C++ rejects).
inline constexpr LONG kUiaRootObjectId = -25;

/// UiaRaiseNotificationEvent's signature (Windows 10 1709 and later).
using UiaRaiseNotificationEventFunction = HRESULT(WINAPI*)(IRawElementProviderSimple* provider,
                                                           UiaNotificationKind kind,
                                                           UiaNotificationProcessing processing,
                                                           BSTR displayString, BSTR activityId);

/// The kind and processing of every announcement, and the activity they share: a new one
/// replaces one the screen reader has not spoken yet, and none interrupts speech.
inline constexpr UiaNotificationKind kAnnouncementKind = UiaNotificationKind::Other;
inline constexpr UiaNotificationProcessing kAnnouncementProcessing =
    UiaNotificationProcessing::MostRecent;
inline constexpr const wchar_t* kAnnouncementActivity = L"Simulationsfeld.RunState";

/// UiaRaiseNotificationEvent from the system's uiautomationcore.dll, or nullptr where it has
/// none (Windows before 10 1709, Wine 8).
UiaRaiseNotificationEventFunction SystemUiaRaiseNotificationEvent();

/// Makes the announcements call `function` (nullptr: none), in place of the system's; returns
/// the one they called before.
UiaRaiseNotificationEventFunction UseUiaRaiseNotificationEvent(
    UiaRaiseNotificationEventFunction function);

/// The UI Automation provider a top-level window gives for itself, as its window procedure
/// answers UI Automation's WM_GETOBJECT (Qt's own for a Qt window), or else the window's host
/// provider; nullptr when neither is to be had. The caller releases it.
IRawElementProviderSimple* WindowProvider(HWND window);

}  // namespace platform_qt
