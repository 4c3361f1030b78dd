#include "platform/console.h"

// Everywhere but Windows a program's standard streams are those it was started with.
void ConnectConsole() {}
