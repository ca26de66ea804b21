// The libFuzzer entry of a program built from one fuzz/<name>_fuzz.cpp.

#include <cstdio>
#include <cstdlib>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget& target = TheTarget();
    FeedFuzzInput(target, data, size);
    return 0;
}
