#pragma once
// The decisions of the display check, without the system: which window systems Qt will try,
// and what an attempt at an X display came to in words. The part that opens displays is
// display.cpp.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the choice of window system reads from the command line and the environment; an
/// empty string is an unset variable.
struct TDisplayEnvironment {
    std::string platformArgument{};  ///< -platform
    std::string qtQpaPlatform{};     ///< QT_QPA_PLATFORM
    std::string sessionType{};       ///< XDG_SESSION_TYPE
    std::string currentDesktop{};    ///< XDG_CURRENT_DESKTOP
    std::string sessionDesktop{};    ///< XDG_SESSION_DESKTOP
};

/// The platform plugins Qt tries, in its order, without their ":options": the -platform
/// argument, else QT_QPA_PLATFORM, else the session's, else X. Where it is not sure of Qt's
/// choice it takes one more: a window system wrongly taken to work leaves Qt's own failure
/// as before, one wrongly taken to fail would stop a program that runs.
std::vector<std::string> PlatformsToTry(const TDisplayEnvironment& environment);

/// What an attempt to open an X display came to.
struct TXOutcome {
    enum class Kind {
        Opened,      ///< it opened; `depth` and `paintable` say of what screen
        Failed,      ///< it did not open; libxcb printed `said`
        NoAnswer,    ///< the server did not answer in time
        NotChecked,  ///< the check itself could not run (no thread, pipe or memory for it)
    };
    Kind kind = Kind::NotChecked;
    bool badName = false;    ///< when Failed: the display's name could not be read
    std::string said{};      ///< libxcb's message (the server's reason for a refusal)
    int depth = 0;           ///< the screen's depth in bits, when Opened
    bool paintable = false;  ///< whether the screen has a visual that Qt can paint, when Opened
};

/// The server's reason for refusing a connection, from what libxcb wrote to standard error
/// (the reason as the server sent it): its first line, without the blank lines around it.
std::string RefusalReason(std::string_view written);

/// The longest path a Unix socket's address holds (sockaddr_un's sun_path, with the null
/// that ends it), in bytes: 108 on Linux.
inline constexpr std::size_t kSocketPathSize = 108;

/// Where the Wayland client library looks for its compositor, and why it cannot look there.
struct TWaylandSocket {
    std::string path{};                    ///< the socket's path
    std::optional<std::string> problem{};  ///< why there is no socket to connect to
};

/// The socket of `waylandDisplay` (WAYLAND_DISPLAY, "wayland-0" when empty): a path of its
/// own when it starts with '/', else its name in `runtimeDir` (XDG_RUNTIME_DIR). A problem
/// when the name needs a runtime folder that is not set, or when the path and its null do not
/// fit in a socket address (kSocketPathSize bytes), which the client library then refuses.
TWaylandSocket WaylandSocket(std::string_view waylandDisplay, std::string_view runtimeDir);

/// Why the X display `named` (as the message calls it: "DISPLAY=:0" or ":0") cannot be
/// used, after `outcome`; nothing when it can, or when that could not be found out.
std::optional<std::string> XDisplayProblem(std::string_view named, const TXOutcome& outcome);
