#pragma once
// Why Qt could not start, told from its own messages of the start, in the program's words.

#include <string>
#include <string_view>
#include <vector>

/// The one line that says why Qt ended its start with `fatal`, after the `earlier` messages
/// of the start, as they were given (Qt's own words, in English): a platform plugin Qt
/// does not have (naming those it has), one it has that could not start, or else Qt's first
/// line itself. Without "Reinstalling the application may fix this problem", which is not
/// what helps here. Parts that come from outside are made safe to show.
std::string StartFailureLine(const std::vector<std::string>& earlier, std::string_view fatal);
