#include "platform/desktop/display.h"

#include <windows.h>

#include "platform/translation.h"

// Windows: there is no display to connect to, only the window station the process runs in. An
// interactive session's (WinSta0) is visible; a service's is not, and a window opened there
// is seen by nobody. Qt's window systems other than Windows' own (offscreen, minimal, ...)
// need no window station at all.
std::optional<std::string> NoDisplayReason(std::string_view platform,
                                           std::string_view /*display*/) {
    if (!platform.empty() && !platform.starts_with("windows")) {
        return std::nullopt;
    }
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    if (station == nullptr ||
        !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof(flags), nullptr)) {
        return std::nullopt;  // not known: left to Qt
    }
    if ((flags.dwFlags & WSF_VISIBLE) != 0) {
        return std::nullopt;
    }
    return Translate("Display",
                     "the program runs in a window station without a desktop (as a service?)");
}

// No connection is kept: there is nothing to connect to.
void EndDisplayCheck() {}

// Windows has no SIGPIPE: a broken connection is an error of the write itself.
void KeepBrokenConnectionsFromKilling() {}
