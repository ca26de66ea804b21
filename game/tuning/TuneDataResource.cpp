/*
 * Reads the tuning file through the resource system, one full read per call of the loader. The
 * loader registers the resource type, and the immediate load hands the file's bytes to the
 * resource, which checks them and copies their values into the variables of the global table. A
 * failed check is fatal before any variable is written.
 */
#include "game/tuning/TuneDataResource.h"

#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager.h"
#include "game/tuning/TuneDataFormat.h"
#include "game/tuning/TuningLoader.h"
#include "game/tuning/TuningTable.h"

namespace {

const char kTuneDataPath[] = "Gameplay/tune.data";

class TuneDataLoader : public TuningLoader {
public:
    bool Load() override {
        const char* const extensions[] = {"data"};
        ResourceManager::RegisterType(kTuneDataResourceType, TuneDataResource::Create, extensions, 1);
        Resource* resource = ResourceManager::LoadNow(kTuneDataPath);
        // The values now live in the variables; nothing keeps the file.
        resource->Release();
        ResourceManager::UnregisterType(kTuneDataResourceType);
        return true;
    }
};

}  // namespace

bool IsTuneDataValid(const uint8_t* data, size_t size) {
    // A longer file passes this test too; the checksum covers nothing past byte 1435.
    if (data == nullptr || size < kTuneDataSize) return false;
    return ComputeTuneDataChecksum(data) == ReadLE32(data + kTuneDataChecksumOffset);
}

void ApplyTuneData(TuningTable& table, const uint8_t* data, size_t size) {
    if (!IsTuneDataValid(data, size)) FatalError("%s", kTuneDataFatalMessage);
    table.ApplyData(data, size);
}

Resource* TuneDataResource::Create(ResourceId resourceId) { return new TuneDataResource(resourceId); }

void TuneDataResource::Load(DataBuffer* data) {
    // A missing buffer becomes a null pointer with size 0, which ApplyTuneData rejects, so the
    // header read below needs no null test.
    const uint8_t* bytes = data != nullptr ? data->data : nullptr;
    size_t size = data != nullptr ? data->used : 0;
    ApplyTuneData(GetTuningTable(), bytes, size);
    // The header's count is not checked; it only feeds the statistics.
    AddSize(kResourceMemoryMain, static_cast<int32_t>(ReadLE32(bytes + kTuneDataStatsSizeOffset)));
    SetLoaded();
}

TuningLoader& GetTuneDataLoader() {
    static TuneDataLoader loader;
    return loader;
}
