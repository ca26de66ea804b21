/*
 * Keeps the one loading screen behind a file-local pointer, nulled on destruction so that a later
 * create makes a new one.
 */
#include "game/app/LoadingOverlay.h"

namespace {
LoadingScreen* g_overlay = nullptr;
}  // namespace

void CreateLoadingOverlay(bool vsync, const char* menuPath) {
    if (g_overlay == nullptr) g_overlay = new LoadingScreen(vsync, menuPath);
}

void DestroyLoadingOverlay() {
    delete g_overlay;
    g_overlay = nullptr;
}

LoadingScreen* GetLoadingOverlay() { return g_overlay; }
