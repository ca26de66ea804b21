// SDL 2 (under SDL 1.2) connects to D-Bus at start-up and the D-Bus library
// keeps a buffer for the life of the process; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
