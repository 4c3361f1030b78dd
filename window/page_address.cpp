/*
 * Reads the page's options from the query of its address. ReadPageOptions first splits the query
 * and keeps the values as text, with PercentDecoded undoing the escapes, then checks them in a
 * fixed order: named scene, balls, record form, slow motion. The scene is built in a local and
 * copied to the options only after the last check, so an error leaves the caller's scene alone.
 * The plain switches, such as record and sound, are set during the split and stay set after an
 * error.
 */
#include "window/page_address.h"

#include <cstddef>
#include <cstdint>

#include "window/slow_motion.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
            continue;
        }
        // "%2C" gives 2 * 16 + 12 = 44, a comma; "%4" at the end of the text and "%zz" are kept as
        // written. Decoding goes once over the text, so "%252C" becomes "%2C" and no further.
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
            continue;
        }
        decoded += c;
    }
    return decoded;
}

std::optional<std::string> ReadPageOptions(std::string_view query, TPageOptions& options) {
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    // Optional, so that a parameter given with an empty value is still read and checked, unlike
    // one left out.
    std::optional<std::string> given[2];
    std::optional<std::string> form;
    std::optional<std::string> named;
    bool start = false;
    std::optional<std::string> slow;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view parameter = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = parameter.find('=');
        // Decoded only after the split, so an escaped '&' or '=' inside a value does not divide
        // it.
        const std::string name = PercentDecoded(parameter.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? "" : PercentDecoded(parameter.substr(equals + 1));
        if (name == "ball1") {
            given[0] = value;
        } else if (name == "ball2") {
            given[1] = value;
        } else if (name == "start") {
            start = true;
        } else if (name == "record") {
            options.record = true;
        } else if (name == "record-form") {
            form = value;
        } else if (name == "scene") {
            named = value;
        } else if (name == "picture") {
            options.picture = true;
        } else if (name == "slow") {
            slow = value;
        } else if (name == "sound") {
            options.sound = true;
        }
    }
    // The balls in the command line's order, whatever the query's: ball 1's error first.
    TScene scene;
    // A named scene first: ball1 and ball2 change its values, as on the command line.
    if (named) {
        if (auto error = ReadNamedScene("scene", *named, scene)) {
            return error;
        }
    }
    std::optional<TStartValues>* const values[] = {&scene.ball1, &scene.ball2};
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        if (!given[ball - 1]) {
            continue;
        }
        TStartValues read{};
        // The values a named scene has set for this ball, or null without one, for the parser to
        // start from.
        const TStartValues* const base = *values[ball - 1] ? &**values[ball - 1] : nullptr;
        if (auto error = ParseStartValues(ball, *given[ball - 1], read, base)) {
            return error;
        }
        *values[ball - 1] = read;
    }
    if (form) {
        options.recordForm = RecordFormNamed(*form);
        if (!options.recordForm) {
            return RecordFormError(*form);
        }
    }
    // Slow motion.
    if (slow) {
        if (auto error = ParseSlowMotion(*slow, options.slowMotion)) {
            return error;
        }
    }
    scene.start = start;
    // Assigns the TScene part alone: the options that TPageOptions adds keep what was read above.
    static_cast<TScene&>(options) = scene;
    return std::nullopt;
}
