/*
 * Turns Qt's start messages into one line by searching them for fixed English phrases. Plugins not
 * found outrank those that could not load, and the first line of the fatal message serves when
 * neither turns up. Text taken from the messages is escaped before it enters the result.
 */
#include "platform/desktop/start_failure.h"

#include "platform/echo_text.h"
#include "platform/translation.h"

namespace {

// The quoted name after `lead` in `message` ("...plugin \"xcb\" in..."), or nothing.
std::string QuotedAfter(std::string_view message, std::string_view lead) {
    const std::size_t at = message.find(lead);
    if (at == std::string_view::npos) {
        return {};
    }
    // Both callers' leads end with the opening quote, so the name starts right here; with no
    // closing quote, the rest of the message is taken.
    const std::size_t begin = at + lead.size();
    const std::size_t end = message.find('"', begin);
    return std::string(message.substr(begin, end == std::string_view::npos ? end : end - begin));
}

}  // namespace

std::string StartFailureLine(const std::vector<std::string>& earlier, std::string_view fatal) {
    std::string missing;
    std::string broken;
    for (const std::string& message : earlier) {
        if (std::string name = QuotedAfter(message, "Could not find the Qt platform plugin \"");
            !name.empty()) {
            missing += (missing.empty() ? "" : ", ") + EchoText(name);
        }
        if (std::string name = QuotedAfter(message, "Could not load the Qt platform plugin \"");
            !name.empty()) {
            broken += (broken.empty() ? "" : ", ") + EchoText(name);
        }
    }
    const std::string_view listLead = "Available platform plugins are: ";
    std::string available;
    if (const std::size_t at = fatal.find(listLead); at != std::string_view::npos) {
        std::string_view list = fatal.substr(at + listLead.size());
        list = list.substr(0, list.find('\n'));
        // The full stop ends Qt's sentence, not the last name: "minimal, xcb." becomes "minimal,
        // xcb".
        if (!list.empty() && list.back() == '.') {
            list.remove_suffix(1);
        }
        // EscapeControls rather than EchoText, whose default limit of 60 characters could cut a
        // long list short.
        available = EscapeControls(list);
    }
    if (!missing.empty()) {
        if (available.empty()) {
            return Substitute(Translate("Display", "Qt has no platform plugin %1"), {missing});
        }
        return Substitute(Translate("Display", "Qt has no platform plugin %1; it has %2"),
                          {missing, available});
    }
    if (!broken.empty()) {
        return Substitute(Translate("Display",
                                    "no display: Qt's platform plugin %1 could not start. It "
                                    "needs a desktop session, or ssh -X."),
                          {broken});
    }
    // Without a newline, find gives npos and substr keeps the whole message.
    std::string_view first = fatal.substr(0, fatal.find('\n'));
    if (const std::size_t cut = first.find(" Reinstalling the application");
        cut != std::string_view::npos) {
        first = first.substr(0, cut);
    }
    return Substitute(Translate("Display", "Qt could not start: %1"), {EscapeControls(first)});
}
