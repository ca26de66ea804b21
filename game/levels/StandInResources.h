#pragma once
// Resource types the levels load before their own readers exist: the music
// ("mus", type 4) and the in-level menus ("qzmenu", type 11). A stand-in
// keeps nothing of its file and is ready as soon as the file is read, so a
// level that names them loads and the pools hold them. Main thread only.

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

// Type 4 "mus" and type 11 "qzmenu" with the stand-in's create function.
void RegisterStandInMusicType();
void UnregisterStandInMusicType();
void RegisterStandInMenuType();
void UnregisterStandInMenuType();
