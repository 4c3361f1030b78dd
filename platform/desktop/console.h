#pragma once

/// Makes the standard output and the standard error reach the console the program was
/// started from, where the system does not connect them by itself: a Windows GUI program
/// started from a command prompt has neither. Streams already connected (to a file, a pipe,
/// a terminal) stay as they are. Called before the program's first message; it attaches to
/// the console only then, so that a window started from a console is not ended by a Ctrl+C
/// typed there later.
void ConnectConsole();

/// Whether the standard output is a terminal a person reads (on Windows: a console), not a
/// file, a pipe or nothing.
bool StandardOutputIsTerminal();
