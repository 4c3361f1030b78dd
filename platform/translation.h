#pragma once
// The program's language: its own texts and Qt's, in German or in English (the source
// language), as the user's locale asks.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// The text `source` in the program's language: its translation in `context`, or `source`
/// itself when there is none (English, or a text the translation lacks). lupdate finds the
/// calls by this name (-tr-function-alias translate+=Translate), so both arguments must be
/// string literals.
std::string Translate(const char* context, const char* source);

/// `pattern` with %1 ... %9 replaced by `arguments`, in one pass: an argument that holds
/// "%2" itself stays as it is. A translation may put the placeholders in any order.
std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments);

/// An integer as the locale writes it: "1.234" in German, "1,234" in English; plain digits
/// until a language has been chosen.
std::string LocaleInteger(long long value);

/// The language to use for the locale's list of languages, most wanted first (Qt's
/// QLocale::uiLanguages(): "de-DE", "de", "en-US" ...): the first whose language has a
/// translation among `available` ("de", ...), else English, the source language, which is
/// always available: "en".
std::string ChooseLanguage(const std::vector<std::string>& uiLanguages,
                           const std::vector<std::string>& available);

/// The language of a locale's name: "de" for "de-DE", "de_AT.UTF-8" or "de".
std::string LanguageOf(std::string_view name);

/// The languages the program has translations for, built into it, English included.
std::vector<std::string> AvailableLanguages();

/// Uses the language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads
/// them) for the program's texts and Qt's, and the locale's way of writing numbers. Until
/// this or UseLanguage is called, the program speaks English and writes plain digits.
void UseSystemLanguage();

/// Uses `language` ("de", "en") for the texts, and its own way of writing numbers.
void UseLanguage(std::string_view language);

/// The language of the program's texts ("de", "en"): the one UseSystemLanguage or
/// UseLanguage chose, English before either.
std::string ProgramLanguage();
