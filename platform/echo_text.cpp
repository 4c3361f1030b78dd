#include "platform/echo_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not one (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned int low = 0x80;  // the smallest second byte, against overlong forms
    unsigned int high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at the start of `text`.
char32_t CodePoint(std::string_view text, std::size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(text[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    }
    return point;
}

// Characters that are invisible and yet move or break the text around them: Unicode's
// Bidi_Control characters (an U+202E reverses the rest of a line), the line and paragraph
// separators, and the byte-order mark (a zero-width no-break space).
bool IsLayoutControl(char32_t point) {
    return point == 0x061C || point == 0x200E || point == 0x200F ||
           (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) ||
           point == 0x2028 || point == 0x2029 || point == 0xFEFF;
}

std::string Hex(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof(text), "\\x%02X", byte);
    return text;
}

// Each character of `text` as it is shown: a piece per character, for the cut.
template <typename Put>
void Pieces(std::string_view text, Put put) {
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t length = SequenceLength(text);
        std::string piece;
        if (length == 0) {
            piece = Hex(lead);
        } else if (lead == 0x1B) {
            piece = "\\e";
        } else if (lead == '\r') {
            piece = "\\r";
        } else if (lead == '\n') {
            piece = "\\n";
        } else if (lead == '\t') {
            piece = "\\t";
        } else if (lead < 0x20 || lead == 0x7F) {
            piece = Hex(lead);
        } else if (lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
            // U+0080..U+009F, the C1 controls: a terminal takes some of them as ESC [ ...
            piece = Hex(lead) + Hex(static_cast<unsigned char>(text[1]));
        } else if (const char32_t point = CodePoint(text, length); IsLayoutControl(point)) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04X", static_cast<unsigned int>(point));
            piece = escaped;
        } else {
            piece = std::string(text.substr(0, length));
        }
        if (!put(piece)) {
            return;
        }
        text.remove_prefix(length == 0 ? 1 : length);
    }
}

}  // namespace

std::string EchoText(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t count = 0;
    Pieces(text, [&](const std::string& piece) {
        if (count == limit) {
            shown += "\u2026";
            return false;
        }
        shown += piece;
        ++count;
        return true;
    });
    return shown;
}

std::string EscapeControls(std::string_view text) {
    std::string shown;
    Pieces(text, [&](const std::string& piece) {
        shown += piece;
        return true;
    });
    return shown;
}
