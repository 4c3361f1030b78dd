#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Whether a window can be opened, found out before the application object exists (Qt's
/// constructor aborts the program when no window system answers). Looks, without Qt, at the
/// window systems Qt would try, in its order: the one named by `platform` (the -platform
/// argument), else by QT_QPA_PLATFORM, else the session's (XDG_SESSION_TYPE), else X. An X
/// display (`display`, the -display argument, else DISPLAY) is opened; a
/// Wayland compositor's socket (WAYLAND_DISPLAY in XDG_RUNTIME_DIR) is connected to. Window
/// systems it does not know (offscreen, vnc, ...) are taken to work, and so is any one when
/// several are named and one of them answers.
/// An X screen that Qt cannot paint on (8 bits deep) does not count. When the check itself
/// cannot run (no thread, pipe, socket or memory for it), the window systems are taken to
/// work, and Qt says what fails.
/// Returns why none of them can be used, as a short phrase ("DISPLAY is not set"), or
/// nothing when one can.
/// An X display that can be used is left open, until EndDisplayCheck: an X server with no
/// other client (a kiosk's) resets when its last client goes, and would refuse the
/// connection Qt makes right after the check.
std::optional<std::string> NoDisplayReason(std::string_view platform, std::string_view display);

/// Closes the connection the display check left open. Called once the application object
/// exists, and so has its own connection; nothing happens when there is none.
void EndDisplayCheck();

/// From here on a connection that breaks under the program (a display or a bus that goes
/// away) ends it through Qt's error path, with status 1, and not by SIGPIPE on the next write
/// to it. Called as the application object is made: the command line's output before it keeps
/// the usual behaviour of a pipe that closes.
void KeepBrokenConnectionsFromKilling();
