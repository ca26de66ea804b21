#pragma once
// Resource types that keep nothing of their file: a menu type ("qzmenu",
// type 11) for loading levels without the menu system (the engine's start
// registers the real one), and a music type ("mus", type 4) for loading
// levels without the sound system (the game registers the real music). A stand-in is ready as soon as the file is
// read, so a level that names them loads and the pools hold them. Main
// thread only.

#include <cstdint>

#include "engine/resource/Resource.h"

class StandInResource : public Resource {
public:
    static constexpr uint32_t kMusicType = 4;
    static constexpr uint32_t kMenuType = 11;

    explicit StandInResource(ResourceId resourceId);
    static Resource* Create(ResourceId resourceId);

    // The bytes are not kept.
    uint32_t GetLoadFlags() override { return 1; }
    void Load(DataBuffer* data) override;
};

// Type 4 "mus" and type 11 "qzmenu" with the stand-in's create function;
// only one music type may be registered at a time.
void RegisterStandInMusicType();
void UnregisterStandInMusicType();
void RegisterStandInMenuType();
void UnregisterStandInMenuType();
