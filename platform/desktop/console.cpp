#include "platform/desktop/console.h"

#include <unistd.h>

// Everywhere but Windows a program's standard streams are those it was started with.
void ConnectConsole() {}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}
