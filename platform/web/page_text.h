#pragma once
// Every text of the page that is not the window's own (the window's captions and names come
// from window/simulation_form.cpp, and the error messages from the application object, as on
// the desktop): one place, for the translations. Each is
// marked for lupdate here and translated where it is shown.

#include "core/translatable.h"

namespace page_text {

/// The program's name: the page's title before the form has set it. A name, the same in every
/// language, as the window's caption is.
inline constexpr const char* kProgramName = "Simulationsfeld";
/// The button that closes the error box.
inline constexpr const char* kOk = TRANSLATABLE("ErrorBox", "OK");
/// The page's note for a browser without JavaScript. Never shown by the program: the shell
/// has it in every language, filled in by scripts/translations.py shell from this context.
inline constexpr const char* kNoScript = TRANSLATABLE("NoScript", "This page needs JavaScript.");
/// The page's note for a browser without WebAssembly (or with it turned off), or one too old to
/// inflate the single file's module. Never shown by the program either: the shell has it in every
/// language and shows it in the browser's.
inline constexpr const char* kNoWasm = TRANSLATABLE(
    "NoWebAssembly", "This page needs a browser of 2023 or later, with WebAssembly turned on.");

}  // namespace page_text
