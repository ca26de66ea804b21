#pragma once
// Defaults for sanitizer builds, read by the sanitizer runtime at start-up.
// Define ZINTARO_SANITIZER_DEFAULTS in exactly one file of each program (the
// one holding main) so the linker keeps them.

#define ZINTARO_SANITIZER_DEFAULTS                                                                      \
    /* Out-of-memory paths are tested: let malloc return null instead of aborting. */                   \
    extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {      \
        return "allocator_may_return_null=1";                                                           \
    }                                                                                                   \
    /* SDL's D-Bus helpers keep buffers until exit. */                                                  \
    extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() { \
        return "leak:libdbus-1.so\n";                                                                   \
    }
