#pragma once
// Every text of the page that is not the window's own (the window's captions and names come
// from window/simulation_form.cpp, as on the desktop): one place, for the translations.

namespace page_text {

/// The program's name: the page's title before the form has set it.
inline constexpr const char* kProgramName = "Simulationsfeld";
/// The button that closes the error box.
inline constexpr const char* kOk = "OK";
/// The message of an error that is no std::exception, as the desktop's.
inline constexpr const char* kUnknownError = "Unknown exception";

}  // namespace page_text
