// The parts of the program's language that need no toolkit, shared by every backend.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/translation.h"

// Cuts at the first separator; with none, find_first_of gives npos and substr takes the whole
// name.
std::string LanguageOf(std::string_view name) {
    return std::string(name.substr(0, name.find_first_of("-_.@")));
}

std::string Substitute(std::string_view pattern,
                       std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A percent sign at the end, %0, or a number beyond the arguments falls through and is
        // copied as it stands: with {"a", "b"}, "%2 of %1 %3" gives "b of a %3".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < arguments.size()) {
                text.append(*(arguments.begin() + index));
                ++i;
                continue;
            }
        }
        text.push_back(c);
    }
    return text;
}

std::string ChooseLanguage(const std::vector<std::string>& uiLanguages,
                           const std::vector<std::string>& available) {
    for (const std::string& wanted : uiLanguages) {
        const std::string name = LanguageOf(wanted);
        // English counts without being in the list, so {"en-US", "de-DE"} gives "en" even when
        // only "de" is available.
        if (name == "en" ||
            std::find(available.begin(), available.end(), name) != available.end()) {
            return name;
        }
    }
    return "en";
}
