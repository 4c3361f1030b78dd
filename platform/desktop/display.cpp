#include "platform/desktop/display.h"

#include "platform/desktop/display_choice.h"
#include "platform/echo_text.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/translation.h"

namespace {

// An X server that accepts the connection but never answers would hold the program as long
// as it held Qt; one that takes this long over a slow link is not worth waiting for either.
constexpr std::chrono::milliseconds kXAnswerTimeout{5000};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The screen's depth, and whether it has a visual that Qt's raster engine paints on: true
// (or direct) colour of 15 bits or more. An 8-bit PseudoColor screen has none, and Qt's
// window on it stays black.
void DescribeScreen(xcb_connection_t* connection, int screenNumber, TXOutcome& outcome) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return;
    }
    const xcb_screen_t* screen = screens.data;
    outcome.depth = screen->root_depth;
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth < 15) {
            continue;
        }
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) {
                outcome.paintable = true;
            }
        }
    }
}

// What the attempt to open the display leaves for the program to read: written by the thread
// that makes the attempt, read once it has said it is done.
struct TXAttempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;  // given up on: the thread closes what it opened itself
    TXOutcome outcome;
    xcb_connection_t* connection = nullptr;  // the open connection, handed over when done
};

// The check's own connection, kept open until the program's has been made (EndDisplayCheck):
// a server with no other client resets when its last client goes, and a connection made
// while it resets is refused.
xcb_connection_t* checkConnection = nullptr;

void CloseCheckConnection() {
    if (checkConnection != nullptr) {
        xcb_disconnect(checkConnection);
        checkConnection = nullptr;
    }
}

// Opens the X display, in a thread of its own, so that a server which never answers can be
// given up on: the program then ends, and the thread with it. No process of its own, so
// nothing can outlive the program. An opened display stays open (checkConnection) until the
// program's own connection is made. libxcb writes a server's reason for refusing the
// connection straight to standard error, which is taken into a pipe for the attempt: the
// reason belongs in our one line, made safe to show.
TXOutcome OpenXDisplay(const std::string& display) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC | O_NONBLOCK) != 0) {
        return {};  // not checked: Qt tries, and says what fails
    }
    const int standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (standardError < 0 || dup2(channel[1], STDERR_FILENO) < 0) {
        if (standardError >= 0) {
            close(standardError);
        }
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    close(channel[1]);
    auto attempt = std::make_shared<TXAttempt>();
    bool started = false;
    bool done = false;
    TXOutcome outcome;
    try {
        std::thread([attempt, display] {
            int screenNumber = 0;
            xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
            TXOutcome result;
            const int error = xcb_connection_has_error(connection);
            result.kind = error == 0 ? TXOutcome::Kind::Opened : TXOutcome::Kind::Failed;
            result.badName = error == XCB_CONN_CLOSED_PARSE_ERR;
            if (error == 0) {
                DescribeScreen(connection, screenNumber, result);
            }
            const std::lock_guard lock(attempt->mutex);
            if (error != 0 || attempt->abandoned) {
                xcb_disconnect(connection);
                connection = nullptr;
            }
            attempt->outcome = std::move(result);
            attempt->connection = connection;
            attempt->done = true;
            attempt->finished.notify_one();
        }).detach();
        started = true;
        std::unique_lock lock(attempt->mutex);
        done = attempt->finished.wait_for(lock, kXAnswerTimeout, [&] { return attempt->done; });
        if (done) {
            outcome = attempt->outcome;
            CloseCheckConnection();  // an earlier check's
            checkConnection = std::exchange(attempt->connection, nullptr);
        } else {
            attempt->abandoned = true;
        }
    } catch (const std::system_error&) {
        // no thread for the attempt
    }
    dup2(standardError, STDERR_FILENO);
    close(standardError);
    std::string said;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    if (!started) {
        return {};  // not checked: Qt tries, and says what fails
    }
    if (!done) {
        outcome.kind = TXOutcome::Kind::NoAnswer;
        return outcome;
    }
    outcome.said = RefusalReason(said);
    return outcome;
}

std::optional<std::string> XReason(std::string_view displayArgument) {
    const std::string display =
        displayArgument.empty() ? Environment("DISPLAY") : std::string(displayArgument);
    if (display.empty()) {
        return Translate("Display", "DISPLAY is not set");
    }
    const std::string shown = EchoText(display);
    return XDisplayProblem(displayArgument.empty() ? "DISPLAY=" + shown : shown,
                           OpenXDisplay(display));
}

std::optional<std::string> WaylandReason() {
    const TWaylandSocket place =
        WaylandSocket(Environment("WAYLAND_DISPLAY"), Environment("XDG_RUNTIME_DIR"));
    if (place.problem) {
        return place.problem;
    }
    const std::string& path = place.path;
    sockaddr_un address{};
    static_assert(sizeof(address.sun_path) == kSocketPathSize);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return std::nullopt;  // the check cannot run: Qt tries, and says what fails
    }
    const bool connected =
        connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFd);
    if (connected) {
        return std::nullopt;
    }
    return Substitute(Translate("Display", "no Wayland compositor answers at %1"),
                      {EchoText(path)});
}

}  // namespace

std::optional<std::string> NoDisplayReason(std::string_view platform, std::string_view display) {
    try {
        const TDisplayEnvironment environment{
            std::string(platform), Environment("QT_QPA_PLATFORM"), Environment("XDG_SESSION_TYPE"),
            Environment("XDG_CURRENT_DESKTOP"), Environment("XDG_SESSION_DESKTOP")};
        std::string reasons;
        for (const std::string& candidate : PlatformsToTry(environment)) {
            std::optional<std::string> reason;
            if (candidate == "xcb") {
                reason = XReason(display);
            } else if (candidate.starts_with("wayland")) {
                reason = WaylandReason();
            }
            if (!reason) {
                return std::nullopt;
            }
            reasons += (reasons.empty() ? "" : "; ") + *reason;
        }
        return reasons.empty() ? Translate("Display", "no window system to try") : reasons;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // the check cannot run: Qt tries, and says what fails
    }
}

void EndDisplayCheck() {
    CloseCheckConnection();
}

void KeepBrokenConnectionsFromKilling() {
    std::signal(SIGPIPE, SIG_IGN);
}
