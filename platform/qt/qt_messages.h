#pragma once
// Internal to the platform layer: Qt's own messages under the program's rules.

namespace platform_detail {

/// From here on every message Qt prints has its control characters shown escaped, as the
/// program's own messages have: Qt repeats outside input (a platform's name, a server's
/// words) as it was given. Until EndQtStart, Qt is starting: its messages are held, and
/// when the start fails (a fatal message) the program prints one line saying why, named
/// after `argv0` as Qt names the application, and ends with status 1 instead of Qt's abort.
void InstallQtMessageRules(const char* argv0);

/// The start is over: the held messages go out, and a fatal message from here on is Qt's.
void EndQtStart();

}  // namespace platform_detail
