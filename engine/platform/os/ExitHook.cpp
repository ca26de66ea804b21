#include "engine/platform/os/ExitHook.h"

namespace {
ExitHook g_exitHook = nullptr;
}

void SetExitHook(ExitHook hook) { g_exitHook = hook; }

void RunExitHook() {
    if (g_exitHook != nullptr) g_exitHook();
}
