/*
 * Sets up the resources that levels share and takes them down again. Start-up registers the types,
 * adds the extra package, loads both tile libraries and creates the pools; shutdown undoes this in
 * reverse, except for the package. The library pointers are kept here and handed out without a new
 * reference, so callers must not release them.
 */
#include "game/levels/play/GameResources.h"

#include "engine/core/Str.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/StandInResources.h"
#include "game/levels/TileLibrary.h"
#include "game/sound/MusicResource.h"

namespace {

constexpr int kPackageNameSize = 32;
constexpr int kExtraContentPackage = 1;

TileLibrary* g_tileLibrary = nullptr;
TileLibrary* g_retroTileLibrary = nullptr;

TileLibrary* LoadTileLibrary(const char* name) { return static_cast<TileLibrary*>(ResourceManager::Load(name)); }

}  // namespace

void RegisterGameResourceTypes() {
    TileLibrary::RegisterType();
    RegisterChallengeResourceType();
    RegisterMusicResourceType();

    char package[kPackageNameSize];
    StrFormatOrDie(package, kPackageNameSize, "dlc%d", kExtraContentPackage);
    ResourceManager::AddPackage(package);

    // The tilelib type has to be registered by now, or the manager could not build a TileLibrary
    // from the file.
    g_tileLibrary = LoadTileLibrary("Gameplay/Tiles/tileLibrary.tilelib");
    g_retroTileLibrary = LoadTileLibrary("Gameplay/RetroTiles/retroTileLibrary.tilelib");
    CreateGameResourcePools();
}

void ReleaseGameResources() {
    DestroyGameResourcePools();
    // A library that failed to load is null and is skipped. Clearing the pointer afterwards keeps
    // the getters from returning a released library.
    if (g_retroTileLibrary != nullptr) g_retroTileLibrary->Release();
    g_retroTileLibrary = nullptr;
    if (g_tileLibrary != nullptr) g_tileLibrary->Release();
    g_tileLibrary = nullptr;
    UnregisterMusicResourceType();
    UnregisterChallengeResourceType();
    TileLibrary::UnregisterType();
}

TileLibrary* GetTileLibrary() { return g_tileLibrary; }

TileLibrary* GetRetroTileLibrary() { return g_retroTileLibrary; }
