// A page that takes the browser's language as the program's page does, and writes what the
// translation calls give before and after into the attribute data-results of <html>, one per
// line: an integer before a language is chosen, then a few integers, a translated text and a
// text no translation has. Built only for the accessibility test's check of the numbers.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/translation.h"

EM_JS(void, show_results, (const char* text),
      { document.documentElement.dataset.results = UTF8ToString(text); });

int main() {
    std::string results = LocaleInteger(1234567);
    UseSystemLanguage();
    for (const long long value : {1234567LL, -20LL}) {
        results += "\n" + LocaleInteger(value);
    }
    results += "\n" + Translate("Error", "Floating point overflow");
    results += "\n" + Translate("Error", "Floating point underflow");
    show_results(results.c_str());
    return 0;
}
