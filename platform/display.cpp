#include "platform/display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An X server that accepts the connection but never answers would hold the program as long
// as it held Qt; one that takes this long over a slow link is not worth waiting for either.
constexpr int kXAnswerTimeoutMs = 5000;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

std::vector<std::string> Split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(separator, begin), list.size());
        if (end > begin) {
            parts.push_back(list.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return parts;
}

// The platform plugins Qt tries, in order, as QGuiApplication chooses them on this system.
// Where it is not sure of Qt's choice it takes one more: a window system wrongly taken to
// work leaves Qt's own failure as before, one wrongly taken to fail would stop a program
// that runs.
std::vector<std::string> PlatformCandidates(std::string_view platform) {
    std::string names = "xcb";
    const std::string session = Environment("XDG_SESSION_TYPE");
    if (session == "wayland") {
        // Qt 6.4 stays on X under GNOME's Wayland session unless told otherwise.
        const std::string desktops =
            Lower(Environment("XDG_CURRENT_DESKTOP") + ":" + Environment("XDG_SESSION_DESKTOP"));
        if (desktops.find("gnome") == std::string::npos) {
            names = "wayland;xcb";
        }
    }
    if (const std::string fromEnvironment = Environment("QT_QPA_PLATFORM");
        !fromEnvironment.empty()) {
        names = fromEnvironment;
    }
    if (!platform.empty()) {
        names = std::string(platform);
    }
    std::vector<std::string> candidates;
    for (const std::string& name : Split(names, ';')) {
        candidates.push_back(name.substr(0, name.find(':')));  // without its ":options"
    }
    return candidates;
}

// Opens the X display in a child process, so that a server which never answers can be
// given up on: 0 when it opened, an xcb error code when not, -1 when it did not answer.
int OpenXDisplay(const std::string& display) {
    int result[2];
    if (pipe2(result, O_CLOEXEC) != 0) {
        return XCB_CONN_ERROR;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(result[0]);
        close(result[1]);
        return XCB_CONN_ERROR;
    }
    if (child == 0) {
        close(result[0]);
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const auto error = static_cast<char>(xcb_connection_has_error(connection));
        // No xcb_disconnect, no atexit handlers: the process ends, and the server sees the
        // connection close.
        const ssize_t written = write(result[1], &error, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(result[1]);
    pollfd answer{result[0], POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&answer, 1, kXAnswerTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    char error = static_cast<char>(XCB_CONN_ERROR);
    int outcome = -1;
    if (ready > 0) {
        outcome = read(result[0], &error, 1) == 1 ? error : XCB_CONN_ERROR;
    } else {
        kill(child, SIGKILL);
    }
    close(result[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

std::string XReason(std::string_view displayArgument) {
    const std::string display =
        displayArgument.empty() ? Environment("DISPLAY") : std::string(displayArgument);
    const std::string named = displayArgument.empty() ? "DISPLAY=" + display : display;
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    switch (OpenXDisplay(display)) {
        case 0:
            return "";
        case -1:
            return "the X display " + named + " does not answer";
        case XCB_CONN_CLOSED_PARSE_ERR:
            return named + " names no X display";
        default:
            return "the X display " + named + " cannot be opened";
    }
}

std::string WaylandReason() {
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";  // what the Wayland client library takes then
    }
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find";
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return "the Wayland socket path " + path + " is too long";
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return "no socket for Wayland: " + std::string(std::strerror(errno));
    }
    const bool connected =
        connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFd);
    return connected ? "" : "no Wayland compositor answers at " + path;
}

}  // namespace

std::string NoDisplayReason(std::string_view platform, std::string_view display) {
    std::string reasons;
    for (const std::string& candidate : PlatformCandidates(platform)) {
        std::string reason;
        if (candidate == "xcb") {
            reason = XReason(display);
        } else if (candidate.starts_with("wayland")) {
            reason = WaylandReason();
        }
        if (reason.empty()) {
            return "";
        }
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    return reasons.empty() ? "no window system to try" : reasons;
}
