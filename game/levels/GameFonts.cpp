/*
 * Holds one reference to each of the two game fonts from Init to Shutdown.
 */
#include "game/levels/GameFonts.h"

#include "engine/text/FontResource.h"

namespace {
FontResource* g_populaire = nullptr;
FontResource* g_hitchcock = nullptr;
}  // namespace

void InitGameFonts() {
    g_populaire = FontResource::Get("Fonts/populaire.qzfnt");
    FontResource::SetDefault(g_populaire);
    g_hitchcock = FontResource::Get("Fonts/hitchcock.qzfnt");
}

void ShutdownGameFonts() {
    // The default goes first, so that it does not outlast the reference held here.
    FontResource::SetDefault(nullptr);
    for (FontResource** font : {&g_populaire, &g_hitchcock}) {
        if (*font != nullptr) (*font)->Release();
        *font = nullptr;
    }
}

FontResource* GetHitchcockFont() { return g_hitchcock; }
