#include "platform/window_area.h"

#include <algorithm>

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
