// The page's language: the browser's, chosen as the desktop chooses the locale's, with the
// texts of the same translation files (compiled into the page as a table) and the numbers as
// the browser writes them for that locale.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/translation.h"
#include "platform/web/dom.h"
#include "platform/web/translation_table.h"

using platform_detail::FromPage;
using platform_detail::TranslationTables;
using platform_detail::TTranslatedText;
using platform_detail::TTranslationTable;

namespace {

// The language chosen: its table (null for English), and whether one has been chosen at all,
// before which numbers are plain digits.
const TTranslationTable* table = nullptr;
bool chosen = false;
std::string chosenLanguage = "en";  // "de", "en"

// `language` for the texts and the <html lang>, `numbers` (a locale's name, "de-AT") for the
// numbers.
void Use(const std::string& language, const std::string& numbers) {
    const auto tables = TranslationTables();
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const TTranslationTable& t) {
        return language == t.language;
    });
    table = found != tables.end() ? &*found : nullptr;
    chosen = true;
    chosenLanguage = language;
    sf_language(language.c_str(), numbers.c_str());
}

}  // namespace

std::string Translate(const char* context, const char* source) {
    if (table == nullptr) {
        return source;
    }
    const auto before = [](const TTranslatedText& text, std::pair<const char*, const char*> key) {
        const int order = std::strcmp(text.context, key.first);
        return order < 0 || (order == 0 && std::strcmp(text.source, key.second) < 0);
    };
    const auto texts = table->texts;
    const auto found =
        std::lower_bound(texts.begin(), texts.end(), std::pair{context, source}, before);
    if (found != texts.end() && std::strcmp(found->context, context) == 0 &&
        std::strcmp(found->source, source) == 0) {
        return found->translation;
    }
    return source;
}

std::string LocaleInteger(long long value) {
    const std::string digits = std::to_string(value);
    if (!chosen) {
        return digits;
    }
    return FromPage(
        [&](char* buffer, int size) { return sf_integer(digits.c_str(), buffer, size); });
}

std::string ProgramLanguage() {
    return chosenLanguage;
}

std::vector<std::string> AvailableLanguages() {
    std::vector<std::string> languages{"en"};
    for (const TTranslationTable& t : TranslationTables()) {
        languages.emplace_back(t.language);
    }
    return languages;
}

void UseSystemLanguage() {
    // navigator.languages, most wanted first: the browser's list of languages for pages.
    const std::string list = FromPage(sf_languages);
    std::vector<std::string> wanted;
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        if (end > begin) {
            wanted.push_back(list.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    // The numbers in the first locale, as the desktop writes them in the system's.
    Use(ChooseLanguage(wanted, AvailableLanguages()), wanted.empty() ? "" : wanted.front());
}

void UseLanguage(std::string_view name) {
    const std::string language = LanguageOf(name);
    Use(language, language);
}
