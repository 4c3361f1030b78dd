#include "platform/desktop/console.h"

#include <windows.h>

#include <cstdio>

namespace {

// Whether the process was given a usable handle for the stream (a redirection to a file or
// a pipe, or a console of its own).
bool Connected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void ConnectConsole() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const bool output = Connected(STD_OUTPUT_HANDLE);
    const bool error = Connected(STD_ERROR_HANDLE);
    // Started from Explorer or a shortcut there is no console to attach to: the messages go
    // nowhere, as from any GUI program.
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!output) {
        static_cast<void>(std::freopen("CONOUT$", "w", stdout));
    }
    if (!error) {
        static_cast<void>(std::freopen("CONOUT$", "w", stderr));
    }
}

bool StandardOutputIsTerminal() {
    // A console's handle has a console mode; a file's or a pipe's has none.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
