/*
 * Keeps one function pointer, null until set; a later SetExitHook replaces the earlier hook.
 */
#include "engine/platform/os/ExitHook.h"

namespace {
ExitHook g_exitHook = nullptr;
}

void SetExitHook(ExitHook hook) { g_exitHook = hook; }

void RunExitHook() {
    ExitHook hook = g_exitHook;
    g_exitHook = nullptr;
    if (hook != nullptr) hook();
}
