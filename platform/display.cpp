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
#include <chrono>
#include <cstdlib>
#include <cstring>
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

// What opening an X display came to.
struct XOutcome {
    int error = XCB_CONN_ERROR;  // 0 when it opened, else libxcb's error code
    bool answered = false;       // false when the server did not answer in time
    std::string said;            // what libxcb printed (the server's reason for a refusal)
};

// Opens the X display in a child process, so that a server which never answers can be
// given up on. The child's standard error comes back through the pipe too: libxcb prints
// the server's reason for refusing a connection there, and it belongs in our one line.
XOutcome OpenXDisplay(const std::string& display) {
    XOutcome outcome;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        outcome.answered = true;
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        outcome.answered = true;
        return outcome;
    }
    if (child == 0) {
        close(channel[0]);
        dup2(channel[1], STDERR_FILENO);
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        // The last byte is the outcome. No xcb_disconnect, no atexit handlers: the process
        // ends, and the server sees the connection close.
        const auto error = static_cast<char>(xcb_connection_has_error(connection));
        const ssize_t written = write(channel[1], &error, 1);
        _exit(written == 1 ? 0 : 1);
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
    outcome.answered = ended;
    if (ended && !received.empty()) {
        outcome.error = static_cast<unsigned char>(received.back());
        received.pop_back();
        // Its first line, without the blank lines around it.
        const std::size_t first = received.find_first_not_of(" \n");
        if (first != std::string::npos) {
            outcome.said = received.substr(first, received.find('\n', first) - first);
        }
    }
    return outcome;
}

std::string XReason(std::string_view displayArgument) {
    const std::string display =
        displayArgument.empty() ? Environment("DISPLAY") : std::string(displayArgument);
    const std::string named = displayArgument.empty() ? "DISPLAY=" + display : display;
    if (display.empty()) {
        return Translate("Display", "DISPLAY is not set");
    }
    const XOutcome outcome = OpenXDisplay(display);
    if (!outcome.answered) {
        return Substitute(Translate("Display", "the X display %1 does not answer"), {named});
    }
    if (outcome.error == 0) {
        return "";
    }
    if (outcome.error == XCB_CONN_CLOSED_PARSE_ERR) {
        return Substitute(Translate("Display", "%1 names no X display"), {named});
    }
    if (!outcome.said.empty()) {
        return Substitute(Translate("Display", "the X display %1 refused the connection (%2)"),
                          {named, outcome.said});
    }
    return Substitute(Translate("Display", "the X display %1 cannot be opened"), {named});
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
            return Translate(
                "Display", "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find");
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return Substitute(Translate("Display", "the Wayland socket path %1 is too long"), {path});
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return Substitute(Translate("Display", "no socket for Wayland: %1"),
                          {std::strerror(errno)});
    }
    const bool connected =
        connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFd);
    return connected
               ? ""
               : Substitute(Translate("Display", "no Wayland compositor answers at %1"), {path});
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
    return reasons.empty() ? Translate("Display", "no window system to try") : reasons;
}
