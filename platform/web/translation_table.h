#pragma once
// Internal to the browser's platform layer: the program's translations, compiled into the page
// from the desktop's own translations/simulationsfeld_<language>.ts (scripts/translations.py
// table), since the page has no Qt to read their .qm files with.

#include <span>

namespace platform_detail {

/// The translation of one text: `source` in `context`, as Translate is called with them.
struct TTranslatedText {
    const char* context;
    const char* source;
    const char* translation;
};

/// The finished translations of one language ("de"), sorted by context, then by source, byte
/// for byte.
struct TTranslationTable {
    const char* language;
    std::span<const TTranslatedText> texts;
};

/// Every language built into the page but English, the language of the sources.
std::span<const TTranslationTable> TranslationTables();

}  // namespace platform_detail
