// The program's language: which one the locale gets, and the texts and numbers in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/translation.h"

namespace {

struct LanguageCase {
    std::vector<std::string> uiLanguages;  // as QLocale::uiLanguages() lists them
    std::string language;
};

}  // namespace

TEST(Translation, GermanForEveryGermanLocaleAndEnglishForAllElse) {
    const std::vector<std::string> available{"en", "de"};
    const LanguageCase cases[] = {
        {{"de-DE"}, "de"},
        {{"de-AT", "de"}, "de"},
        {{"de_CH.UTF-8"}, "de"},
        {{"en-US"}, "en"},
        {{"fr-FR"}, "en"},
        {{"C"}, "en"},
        {{}, "en"},
        // LANGUAGE lists fallbacks: the first language the program has wins, English among them.
        {{"fr-FR", "de-DE"}, "de"},
        {{"en-GB", "de-DE"}, "en"},
    };
    for (const LanguageCase& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.uiLanguages, available), c.language)
            << "for " << (c.uiLanguages.empty() ? "no languages" : c.uiLanguages.front());
    }
    // A language counts once its translation is built in.
    EXPECT_EQ(ChooseLanguage({"fr-FR"}, {"en", "de", "fr"}), "fr");
    const std::vector<std::string> builtIn = AvailableLanguages();
    EXPECT_NE(std::find(builtIn.begin(), builtIn.end(), "de"), builtIn.end());
    EXPECT_NE(std::find(builtIn.begin(), builtIn.end(), "en"), builtIn.end());
}

TEST(Translation, SubstitutesEachPlaceholderOnce) {
    EXPECT_EQ(Substitute("%2 before %1", {"one", "two"}), "two before one");
    // What an argument holds is never read as a placeholder: the user's own text may.
    EXPECT_EQ(Substitute("\"%1\" and %2", {"%2%1", "b"}), "\"%2%1\" and b");
    EXPECT_EQ(Substitute("100% and %3", {"a"}), "100% and %3");
}

TEST(Translation, GermanTextsAndNumbersAndQtsOwnTexts) {
    UseLanguage("de");
    EXPECT_EQ(Translate("FieldDescription", "Running."), "Läuft.");
    EXPECT_EQ(Translate("FieldDescription", "a text nobody translated"),
              "a text nobody translated");
    EXPECT_EQ(LocaleInteger(1234567), "1.234.567");
    EXPECT_EQ(LocaleInteger(-5), "-5");
    // Qt's own texts need Qt's translations, which the package recommends and the test set
    // installs.
    const QString qtbase = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm";
    ASSERT_TRUE(QFileInfo::exists(qtbase))
        << qtbase.toStdString() << " missing: run scripts/setup.sh test";
    EXPECT_EQ(QCoreApplication::translate("QCommandLineParser", "Options:").toStdString(),
              "Optionen:");

    UseLanguage("en");
    EXPECT_EQ(Translate("FieldDescription", "Running."), "Running.");
    EXPECT_EQ(LocaleInteger(1234), "1,234");
    EXPECT_EQ(QCoreApplication::translate("QCommandLineParser", "Options:").toStdString(),
              "Options:");
}

// With no language forced, numbers are written as the system's locale writes them, which is
// not always as its language does: under a French locale the texts are English (there is no
// French translation) and the numbers French. The locale is read once a process: a new one.
TEST(Translation, NumbersFollowTheSystemLocaleWhenNoLanguageIsForced) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes its locale from the user's settings, not the environment";
#else
    if (std::getenv("SIMULATIONSFELD_NO_REEXEC") != nullptr) {
        GTEST_SKIP() << "needs a new process of the test program";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string french =
        QLocale(QLocale::French, QLocale::France).toString(1234567).toStdString();
    ASSERT_NE(french, "1,234,567");
    ASSERT_EQ(setenv("LC_ALL", "fr_FR.UTF-8", 1), 0);
    EXPECT_EXIT(
        {
            UseSystemLanguage();
            const bool english = Translate("FieldDescription", "Running.") == "Running.";
            std::exit(english && LocaleInteger(1234567) == french ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("LC_ALL");
#endif
}
