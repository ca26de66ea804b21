// The libFuzzer entry of a program built from one fuzz/<name>_fuzz.cpp.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/lsan_interface.h>

#include "fuzz/FuzzTarget.h"

namespace {

const FuzzTarget& TheTarget() {
    if (FuzzTargets().size() != 1) {
        std::fprintf(stderr, "fuzz: %zu targets linked, expected one\n", FuzzTargets().size());
        std::abort();
    }
    return FuzzTargets()[0];
}

}  // namespace

// Runs before libFuzzer reads its flags, which it takes from argv.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!TheTarget().leaksOnFatal) return 0;
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-detect_leaks=", 14) == 0) return 0;
    // Not at exit either: what fatal errors left behind is no finding.
    __lsan_disable();
    static char noLeakChecks[] = "-detect_leaks=0";
    char** args = new char*[static_cast<size_t>(*argc) + 2];
    std::memcpy(args, *argv, sizeof(char*) * static_cast<size_t>(*argc));
    args[*argc] = noLeakChecks;
    args[*argc + 1] = nullptr;
    *argv = args;
    ++*argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget& target = TheTarget();
    FeedFuzzInput(target, data, size);
    return 0;
}
