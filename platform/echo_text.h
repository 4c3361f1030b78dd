#pragma once
// User input repeated in a message, made safe for a terminal.

#include <cstddef>
#include <string>
#include <string_view>

/// `text` as a message may repeat it: control characters are shown escaped (\e, \r, \n, \t,
/// else \xHH), as are bytes that are not UTF-8, and the invisible characters that reorder or
/// break the text (bidi controls such as U+202E, U+2028, U+2029, U+FEFF) as \uXXXX. A text
/// longer than `limit` characters, each escaped one counted as one, is cut there and ends in
/// "…". Anything else stays as given.
std::string EchoText(std::string_view text, std::size_t limit = 60);

/// The same, without the cut: for a whole message line, whose parts are already cut.
std::string EscapeControls(std::string_view text);
