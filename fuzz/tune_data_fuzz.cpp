// Tuning files ("Gameplay/tune.data"): the resource's load, as the tuning
// loader runs it, on the global table, each input also with its checksum
// fitted. Seeds are sound files; the fuzzer finds the short and damaged ones. A file that loads must have put each
// of its words into its row's variable; any input must leave the rows the
// file does not hold alone. The variables are put back after each input.

#include <cstring>
#include <vector>

#include "authoring/TuneDataWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "game/tuning/TuneDataFormat.h"
#include "game/tuning/TuneDataResource.h"
#include "game/tuning/TuningTable.h"
#include "tools/mkdata/DemoTuning.h"

namespace {

uint32_t VariableWord(const TuningEntry& entry) {
    if (entry.type == kTuningBool) return *static_cast<const bool*>(entry.variable) ? 1u : 0u;
    uint32_t word;
    std::memcpy(&word, entry.variable, sizeof word);
    return word;
}

void SetVariableWord(const TuningEntry& entry, uint32_t word) {
    if (entry.type == kTuningBool) {
        *static_cast<bool*>(entry.variable) = word != 0;
    } else {
        std::memcpy(entry.variable, &word, sizeof word);
    }
}

void FeedOnce(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    const TuningTable& table = GetTuningTable();
    std::vector<uint32_t> before;
    for (int i = 0; i < table.Num(); ++i) before.push_back(VariableWord(table.GetEntry(i)));

    std::vector<uint8_t> copy(data, data + size);
    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.data", kTuneDataResourceType, kScopedResourceIdTransient);
    TuneDataResource* resource = new TuneDataResource(scope.Get());
    bool loaded = RunCatchingFatal([&] { resource->Load(buffer); });
    if (loaded != IsTuneDataValid(data, size) || loaded != (resource->loaded != 0)) FuzzFinding();

    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        uint32_t now = VariableWord(entry);
        uint32_t expected = before[static_cast<size_t>(i)];
        if (loaded && entry.fileOffset != kTuningNotInFile) {
            uint32_t word = ReadLE32(data + entry.fileOffset);
            expected = entry.type == kTuningBool ? (word != 0 ? 1u : 0u) : word;
        }
        if (now != expected) FuzzFinding();
        SetVariableWord(entry, before[static_cast<size_t>(i)]);
    }
    resource->Release();
    buffer->Release();
}

// The bytes as they come, then with a checksum that fits them: a random
// change almost never keeps the checksum, and the values are only applied
// past it.
void Feed(const uint8_t* data, size_t size) {
    FeedOnce(data, size);
    if (size < kTuneDataSize) return;
    static std::vector<uint8_t> fitted;
    fitted.assign(data, data + size);
    WriteLE32(fitted.data() + kTuneDataChecksumOffset, ComputeTuneDataChecksum(fitted.data()));
    FeedOnce(fitted.data(), fitted.size());
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    TuneDataWriter defaults;
    FillTuneData(GetTuningTable(), defaults);
    const std::string file = defaults.Build();
    seeds.push_back({"defaults", file});

    TuneDataWriter changed = defaults;
    changed.SetBool(1432, false);
    changed.SetWord(1176, 0xFFFFFFFFu);
    changed.SetFloat(16, -1.0f);
    changed.SetInt(968, 1000);
    changed.SetWord(76, 0x12345678u);
    seeds.push_back({"changed", changed.Build()});

    // Bytes past the last value word are not read.
    seeds.push_back({"trailing-bytes", file + std::string(64, '\x7F')});
}

}  // namespace

ZINTARO_FUZZ_TARGET("tune_data_fuzz", Feed, Seeds);
