#include "platform/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <memory>

#include "platform/qt/qt_string.h"
#include "platform/qt/qt_translation.h"

namespace {

using platform_detail::ToQString;

// Where the build puts the program's compiled translations, simulationsfeld_<language>.qm.
const QString kTranslations = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("simulationsfeld_");

// The language chosen, for the whole process: the program's translator, Qt's own one, and the
// locale the numbers are written in. The last one chosen is never destroyed: Qt may ask its
// translator for a text until the very end of the process.
struct TLanguage {
    std::string name;            // "de", "en"
    QTranslator* own = nullptr;  // null when the program has no translation
    QTranslator* qt = nullptr;   // null when Qt's translations are not installed
    QLocale numbers = QLocale::c();
};
TLanguage* language = nullptr;

// Makes `next` the language, and lets go of the one before.
void Replace(TLanguage* next) {
    if (language != nullptr) {
        // Every text it gave is a copy; Qt lets go of its translator here.
        if (QCoreApplication::instance() != nullptr && language->qt != nullptr) {
            QCoreApplication::removeTranslator(language->qt);
        }
        delete language->own;
        delete language->qt;
        delete language;
    }
    language = next;
    platform_detail::InstallQtTranslations();
}

// Loads `file` from `directory` into a new translator; null when there is no such file.
QTranslator* Loaded(const QString& file, const QString& directory) {
    auto* translator = new QTranslator;
    if (!translator->load(file, directory)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void Use(const std::string& chosen, const QLocale& numbers) {
    auto* next = new TLanguage{chosen, nullptr, nullptr, numbers};
    // English is the language of the sources, the program's and Qt's: nothing to load, and
    // no stand-in application for Qt's texts.
    if (chosen != "en") {
        next->own = Loaded(kPrefix + ToQString(chosen), kTranslations);
        // Qt's own texts (the command line's help and errors, the buttons of message boxes)
        // from the translations Qt installs, where the package's recommendation brought them.
        next->qt = Loaded(QStringLiteral("qtbase_") + ToQString(chosen),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    Replace(next);
}

}  // namespace

std::string Translate(const char* context, const char* source) {
    if (language != nullptr && language->own != nullptr) {
        const QString text = language->own->translate(context, source);
        if (!text.isEmpty()) {
            return text.toStdString();
        }
    }
    return source;
}

std::string LocaleInteger(long long value) {
    const QLocale numbers = language != nullptr ? language->numbers : QLocale::c();
    return numbers.toString(value).toStdString();
}

std::string ProgramLanguage() {
    return language != nullptr ? language->name : "en";
}

std::vector<std::string> AvailableLanguages() {
    std::vector<std::string> languages{"en"};
    // Filtered by hand: a name filter with a wildcard makes Qt load and compile a regular
    // expression engine, half a megabyte for a list of one or two files.
    const QStringList files = QDir(kTranslations).entryList(QDir::Files);
    for (const QString& file : files) {
        if (!file.startsWith(kPrefix) || !file.endsWith(QStringLiteral(".qm"))) {
            continue;
        }
        const std::string name =
            file.mid(kPrefix.size(), file.size() - kPrefix.size() - 3).toStdString();
        if (name != "en") {
            languages.push_back(name);
        }
    }
    return languages;
}

void UseSystemLanguage() {
    const QLocale system = QLocale::system();
    std::vector<std::string> wanted;
    for (const QString& name : system.uiLanguages()) {
        wanted.push_back(name.toStdString());
    }
    Use(ChooseLanguage(wanted, AvailableLanguages()), system);
}

void UseLanguage(std::string_view name) {
    const std::string chosen = LanguageOf(name);
    Use(chosen, QLocale(ToQString(chosen)));
}

namespace platform_detail {

void InstallQtTranslations() {
    if (language != nullptr && language->qt != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::installTranslator(language->qt);
    }
}

TQtTranslationScope::TQtTranslationScope() {
    // Qt looks its own texts up only through an application object. Before the program's
    // one exists (the command line is read without a display), a plain core application
    // stands in while Qt writes them; English needs none.
    if (QCoreApplication::instance() == nullptr && language != nullptr && language->qt != nullptr) {
        static int argc = 1;
        static char name[] = "simulationsfeld";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QCoreApplication>(argc, argv);
        InstallQtTranslations();
    }
}

TQtTranslationScope::~TQtTranslationScope() = default;

}  // namespace platform_detail
