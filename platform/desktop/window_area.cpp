#include "platform/desktop/window_area.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// One axis: the length no more than the area's, the start moved so that the whole length
// lies in the area. Computed in long long, so that no sum of two ints can overflow.
void Hold(int& start, int& length, int areaStart, int areaLength) {
    const long long held = std::clamp<long long>(length, 0, std::max(areaLength, 0));
    const long long last = static_cast<long long>(areaStart) + std::max(areaLength, 0) - held;
    start = static_cast<int>(std::clamp<long long>(start, areaStart, last));
    length = static_cast<int>(held);
}

}  // namespace

TScreenBox HoldWithin(const TScreenBox& frame, const TScreenBox& area) {
    TScreenBox held = frame;
    Hold(held.left, held.width, area.left, area.width);
    Hold(held.top, held.height, area.top, area.height);
    return held;
}

namespace {

// Reads the digits at `at` as a number, the largest int where it is larger; nothing when
// there is no digit there.
std::optional<int> Number(std::string_view text, std::size_t& at) {
    const std::size_t begin = at;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
        ++at;
    }
    if (at == begin) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A distance from an edge, long long so that no sum or difference of two ints overflows.
int Offset(long long areaStart, long long areaLength, long long length, int offset,
           bool fromFarEdge) {
    const long long start =
        fromFarEdge ? areaStart + areaLength - length - offset : areaStart + offset;
    return static_cast<int>(std::clamp<long long>(start, INT_MIN, INT_MAX));
}

}  // namespace

std::optional<TAskedGeometry> ParseGeometry(std::string_view text) {
    TAskedGeometry asked;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '=') {
        ++at;
    }
    if (at < text.size() && text[at] != '+' && text[at] != '-') {
        asked.width = Number(text, at);
        if (!asked.width || at >= text.size() || (text[at] != 'x' && text[at] != 'X')) {
            return std::nullopt;
        }
        ++at;
        asked.height = Number(text, at);
        if (!asked.height) {
            return std::nullopt;
        }
    }
    if (at < text.size()) {
        asked.fromRight = text[at] == '-';
        ++at;
        asked.x = Number(text, at);
        if (!asked.x || at >= text.size() || (text[at] != '+' && text[at] != '-')) {
            return std::nullopt;
        }
        asked.fromBottom = text[at] == '-';
        ++at;
        asked.y = Number(text, at);
        if (!asked.y || at != text.size()) {
            return std::nullopt;
        }
    }
    if (!asked.width && !asked.x) {
        return std::nullopt;  // nothing asked
    }
    return asked;
}

TScreenBox ApplyGeometry(const TAskedGeometry& asked, const TScreenBox& client,
                         const TScreenBox& screen) {
    TScreenBox applied = client;
    applied.width = asked.width.value_or(client.width);
    applied.height = asked.height.value_or(client.height);
    if (asked.x) {
        applied.left = Offset(screen.left, screen.width, applied.width, *asked.x, asked.fromRight);
    }
    if (asked.y) {
        applied.top = Offset(screen.top, screen.height, applied.height, *asked.y, asked.fromBottom);
    }
    return applied;
}
