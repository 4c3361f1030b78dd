// The page speaks English, the language of the sources: the translations are Qt's compiled
// files, which the page does not read (yet).
#include <string>
#include <string_view>
#include <vector>

#include "platform/translation.h"

std::string Translate(const char* /*context*/, const char* source) {
    return source;
}

std::string LocaleInteger(long long value) {
    return std::to_string(value);
}

std::vector<std::string> AvailableLanguages() {
    return {"en"};
}

void UseSystemLanguage() {}

void UseLanguage(std::string_view /*language*/) {}
