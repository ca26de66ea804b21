/*
 * One class serves both resource types: each register function gives the resource manager the same
 * Create under its own type number and file extension, and the matching unregister function takes
 * that type out again.
 */
#include "game/levels/StandInResources.h"

#include "engine/resource/ResourceManager.h"

StandInResource::StandInResource(ResourceId resourceId) : Resource(resourceId) {
    // Only the object itself is counted, since Load keeps no bytes.
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(StandInResource)));
}

Resource* StandInResource::Create(ResourceId resourceId) { return new StandInResource(resourceId); }

void StandInResource::Load(DataBuffer* data) {
    (void)data;
    SetLoaded();
}

void RegisterStandInMusicType() {
    const char* const extensions[] = {"mus"};
    ResourceManager::RegisterType(StandInResource::kMusicType, StandInResource::Create, extensions, 1);
}

void UnregisterStandInMusicType() { ResourceManager::UnregisterType(StandInResource::kMusicType); }

void RegisterStandInMenuType() {
    const char* const extensions[] = {"qzmenu"};
    ResourceManager::RegisterType(StandInResource::kMenuType, StandInResource::Create, extensions, 1);
}

void UnregisterStandInMenuType() { ResourceManager::UnregisterType(StandInResource::kMenuType); }
