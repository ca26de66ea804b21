#pragma once
// "Gameplay/tune.data" as a resource (type 102, extension "data"): its load
// checks the file and copies its values into the global tuning table, then
// keeps nothing. The type is registered only while the tuning loader reads
// the file (TuningLoader.h).

#include <cstddef>
#include <cstdint>

#include "engine/resource/Resource.h"

class DataBuffer;
class TuningTable;

constexpr uint32_t kTuneDataResourceType = 102;

// The one message of every bad tuning file (two blanks after the first stop).
constexpr const char kTuneDataFatalMessage[] =
    "Failed to load required game data.  It might be necessary to reinstall the game.";

// True when size bytes hold a whole tuning file whose checksum matches. The
// size is checked first, so a short file is never read past its end.
bool IsTuneDataValid(const uint8_t* data, size_t size);
// Checks the file and applies it to table; fatal kTuneDataFatalMessage when it
// is not valid, leaving every variable as it was.
void ApplyTuneData(TuningTable& table, const uint8_t* data, size_t size);

class TuneDataResource : public Resource {
public:
    explicit TuneDataResource(ResourceId resourceId) : Resource(resourceId) {}

    // The create function of type 102.
    static Resource* Create(ResourceId resourceId);

    // ApplyTuneData on the global table (fatal for a bad or missing buffer),
    // then reports the header's byte count to the statistics and sets loaded.
    void Load(DataBuffer* data) override;
};
