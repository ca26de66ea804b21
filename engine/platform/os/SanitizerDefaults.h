#pragma once
// Defaults for sanitizer builds, read by the sanitizer runtime at start-up.
// Define ZINTARO_SANITIZER_DEFAULTS in exactly one file of each program (the
// one holding main) so the linker keeps them.

#if defined(__SANITIZE_ADDRESS__)
// Shared libraries stay loaded until exit: SDL unloads the GL driver at quit,
// and the driver's own caches, reachable from its globals while it is
// loaded, would then be reported as leaks without a module to name them by.
#define ZINTARO_KEEP_LIBRARIES_LOADED \
    extern "C" __attribute__((used, visibility("default"))) int dlclose(void*) { return 0; }
#else
#define ZINTARO_KEEP_LIBRARIES_LOADED
#endif

#define ZINTARO_SANITIZER_DEFAULTS                                                                      \
    /* Out-of-memory paths are tested: let malloc return null instead of aborting. */                   \
    extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {      \
        return "allocator_may_return_null=1";                                                           \
    }                                                                                                   \
    /* SDL's D-Bus helpers keep buffers until exit, and SDL 2 (under SDL 1.2's */                       \
    /* compatibility layer) a few blocks of its video state. */                                         \
    extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() { \
        return "leak:libdbus-1.so\n"                                                                    \
               "leak:libSDL2-2.0.so\n";                                                                 \
    }                                                                                                   \
    ZINTARO_KEEP_LIBRARIES_LOADED
