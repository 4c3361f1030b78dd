#pragma once
// Marks a text that the program shows its user: it stays here as written, in English, and the
// program's translations find it by its context and its text (lupdate reads the macro as
// QT_TRANSLATE_NOOP).
#define TRANSLATABLE(context, text) text
