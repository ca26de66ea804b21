#include "game/app/LoadingOverlay.h"

#include "game/ui/LoadingScreen.h"

namespace {
LoadingScreen* g_overlay = nullptr;
}  // namespace

void CreateLoadingOverlay(bool vsync) {
    if (g_overlay == nullptr) g_overlay = new LoadingScreen(vsync);
}

void DestroyLoadingOverlay() {
    delete g_overlay;
    g_overlay = nullptr;
}

LoadingScreen* GetLoadingOverlay() { return g_overlay; }
