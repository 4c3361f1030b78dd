// Built into sanitizer builds of the program only: the leaks LeakSanitizer is to pass over
// because they are not ours. Qt's X11 platform connects to D-Bus, and libdbus keeps a
// buffer of its own until the process ends.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
