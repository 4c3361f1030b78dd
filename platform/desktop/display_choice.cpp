/*
 * Turns plain strings and outcomes into the decisions and messages of the display check, without
 * touching the system itself. PlatformsToTry gives the candidates in order, and NoDisplayReason
 * walks them until one has no problem. For X, the text libxcb printed goes through RefusalReason
 * into a TXOutcome, which XDisplayProblem then puts into words. For Wayland, WaylandSocket yields
 * a path to connect to or a problem, and the problem must be looked at first.
 */
#include "platform/desktop/display_choice.h"

#include <algorithm>
#include <cstddef>

#include "platform/echo_text.h"
#include "platform/translation.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

// Empty parts are dropped, so "wayland;;xcb" gives two names and an empty list gives none. At the
// last part find returns npos, which min cuts to the size; begin then passes the size and ends the
// loop.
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

}  // namespace

std::vector<std::string> PlatformsToTry(const TDisplayEnvironment& environment) {
    std::string names = "xcb";
    if (environment.sessionType == "wayland") {
        // Qt 6.4 stays on X under GNOME's Wayland session unless told otherwise.
        const std::string desktops =
            Lower(environment.currentDesktop + ":" + environment.sessionDesktop);
        // Lower-casing lets "ubuntu:GNOME" match as well. Under other desktops both names stay, so
        // X is still tried when no compositor answers.
        if (desktops.find("gnome") == std::string::npos) {
            names = "wayland;xcb";
        }
    }
    // The later assignment wins: the argument replaces the variable, and either replaces the
    // session's guess entirely.
    if (!environment.qtQpaPlatform.empty()) {
        names = environment.qtQpaPlatform;
    }
    if (!environment.platformArgument.empty()) {
        names = environment.platformArgument;
    }
    std::vector<std::string> platforms;
    for (const std::string& name : Split(names, ';')) {
        platforms.push_back(name.substr(0, name.find(':')));  // without its ":options"
    }
    return platforms;
}

std::optional<std::string> XDisplayProblem(std::string_view named, const TXOutcome& outcome) {
    const std::string display(named);
    switch (outcome.kind) {
        case TXOutcome::Kind::NotChecked:
            return std::nullopt;  // Qt tries, and says itself what fails
        case TXOutcome::Kind::NoAnswer:
            return Substitute(Translate("Display", "the X display %1 does not answer"), {display});
        case TXOutcome::Kind::Opened:
            if (outcome.paintable) {
                return std::nullopt;
            }
            return Substitute(Translate("Display",
                                        "the X display %1 has a screen %2 bits deep, on which Qt "
                                        "cannot paint (it needs true colour of 15 bits or more)"),
                              {display, std::to_string(outcome.depth)});
        case TXOutcome::Kind::Failed:
            break;
    }
    // Only Failed gets here, and the most specific cause is told first.
    if (outcome.badName) {
        return Substitute(Translate("Display", "%1 names no X display"), {display});
    }
    if (!outcome.said.empty()) {
        return Substitute(Translate("Display", "the X display %1 refused the connection (%2)"),
                          {display, outcome.said});
    }
    return Substitute(Translate("Display", "the X display %1 cannot be opened"), {display});
}

std::string RefusalReason(std::string_view written) {
    const std::size_t first = written.find_first_not_of(" \n");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "\nNo protocol\n" first is 1 and the newline is at 12, which gives 11 characters.
    // Without a newline the count is huge, and substr stops at the end.
    return std::string(written.substr(first, written.find('\n', first) - first));
}

TWaylandSocket WaylandSocket(std::string_view waylandDisplay, std::string_view runtimeDir) {
    const std::string name = waylandDisplay.empty() ? "wayland-0" : std::string(waylandDisplay);
    TWaylandSocket socket;
    // The default name keeps this string from being empty, which front() requires.
    if (name.front() == '/') {
        socket.path = name;
    } else if (runtimeDir.empty()) {
        socket.problem = Translate(
            "Display", "XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find");
        return socket;
    } else {
        socket.path = std::string(runtimeDir) + "/" + name;
    }
    // A path of 107 bytes just fits with its null; one of 108 does not. WaylandReason copies the
    // path and null into sun_path relying on this limit.
    if (socket.path.size() + 1 > kSocketPathSize) {
        socket.problem = Substitute(Translate("Display", "the Wayland socket path %1 is too long"),
                                    {EchoText(socket.path)});
    }
    return socket;
}
