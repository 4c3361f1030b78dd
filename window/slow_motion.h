#pragma once
// Slow motion: the tick's period stretched by a whole factor, every tick the same as at full
// speed, so that a collision can be followed by eye. The command line's --slow N and the
// page's slow=N read the factor alike.

#include <optional>
#include <string>
#include <string_view>

/// The slowest motion: 20 times the tick's period, a tick a second.
constexpr int kSlowestMotion = 20;

/// Reads the factor N of --slow N (or the page's slow=N), a whole number from 1 to
/// kSlowestMotion, into `factor`. Returns what is wrong instead, in one line that names the
/// option ("--slow: 0 is outside 1..20"), or nothing.
std::optional<std::string> ParseSlowMotion(std::string_view text, int& factor);
