#include "platform/display.h"

#include "platform/display_choice.h"
#include "platform/echo_text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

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
void DescribeScreen(xcb_connection_t* connection, int screenNumber, char record[2]) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return;
    }
    const xcb_screen_t* screen = screens.data;
    record[0] = static_cast<char>(screen->root_depth);
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth < 15) {
            continue;
        }
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) {
                record[1] = 1;
            }
        }
    }
}

// Opens the X display in a child process, so that a server which never answers can be
// given up on. The child's standard error comes back through the pipe too: libxcb prints
// the server's reason for refusing a connection there, and it belongs in our one line.
TXOutcome OpenXDisplay(const std::string& display) {
    TXOutcome outcome;  // not checked, unless the child tells
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return outcome;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return outcome;
    }
    if (child == 0) {
        // The child ends with the program, whatever ends it: a signal that kills the parent
        // while the server keeps the child waiting would leave it behind for good. A parent
        // that went before the request took effect is caught by the second test.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(1);
        }
        close(channel[0]);
        dup2(channel[1], STDERR_FILENO);
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
        // The last three bytes are the outcome: the screen's depth, whether it can be painted
        // on, and the error. No xcb_disconnect, no atexit handlers: the process ends, and the
        // server sees the connection close.
        char record[3] = {0, 0, static_cast<char>(xcb_connection_has_error(connection))};
        if (record[2] == 0) {
            DescribeScreen(connection, screenNumber, record);
        }
        const ssize_t written = write(channel[1], record, sizeof(record));
        _exit(written == sizeof(record) ? 0 : 1);
    }
    close(channel[1]);
    std::string received;
    bool ended = false;
    // The child's output until it ends (end of file), or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + kXAnswerTimeout;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd answer{channel[0], POLLIN, 0};
        const int ready = poll(&answer, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;  // no answer in time
        }
        char buffer[256];
        const ssize_t count = read(channel[0], buffer, sizeof(buffer));
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            ended = true;
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
    }
    close(channel[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        outcome.kind = TXOutcome::Kind::NoAnswer;
    } else if (received.size() >= 3) {
        const auto byte = [&received](std::size_t fromEnd) {
            return static_cast<unsigned char>(received[received.size() - fromEnd]);
        };
        const int error = byte(1);
        outcome.kind = error == 0 ? TXOutcome::Kind::Opened : TXOutcome::Kind::Failed;
        outcome.badName = error == XCB_CONN_CLOSED_PARSE_ERR;
        outcome.paintable = byte(2) != 0;
        outcome.depth = byte(3);
        received.resize(received.size() - 3);
        // Its first line, without the blank lines around it.
        const std::size_t first = received.find_first_not_of(" \n");
        if (first != std::string::npos) {
            outcome.said = received.substr(first, received.find('\n', first) - first);
        }
    }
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
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";  // what the Wayland client library takes then
    }
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return Translate(
                "Display", "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find");
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return Substitute(Translate("Display", "the Wayland socket path %1 is too long"),
                          {EchoText(path)});
    }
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

void KeepBrokenConnectionsFromKilling() {
    std::signal(SIGPIPE, SIG_IGN);
}
