// A challenge file of 4,000 objects (one in eight an in-level menu with an
// empty name) and 1,000 tiles, loaded as the game loads one: the whole file
// checked, the tables copied field by field, the checksum compared. Against
// a copy of the same bytes (goal: within 2x).

#include <cstring>
#include <string>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/levels/ChallengeResource.h"

namespace {

constexpr int kObjects = 4000;
constexpr int kTiles = 1000;

std::string BuildBenchChallenge() {
    ChallengeDef def;
    for (int i = 0; i < kTiles; ++i) def.tiles.push_back(ChallengeTileDef{1, 16 * i, 0, i % 4 == 3});
    for (int i = 0; i < kObjects; ++i) {
        ChallengeObjectDef object;
        object.name = i % 2 == 0 ? "Gold" : "Obstacle";
        object.x = 4 * i;
        object.y = i % 3;
        object.params = i % 8 == 7 ? TutorialPromptParams("", 0) : GoldParams(i);
        def.objects.push_back(object);
    }
    std::string bytes;
    std::string error;
    BuildChallengeFile(def, &bytes, &error);
    return bytes;
}

void BM_LoadChallenge(benchmark::State& state) {
    const std::string file = BuildBenchChallenge();
    std::vector<uint8_t> copy(file.size());
    ResourceManager::GetDatabase().Init(64);
    PairedTiming timing;
    int objects = 0;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                ScopedResourceId scope("bench.challenge", kChallengeResourceType, kScopedResourceIdTransient);
                auto* challenge = new ChallengeResource(scope.Get());
                DataBuffer* buffer =
                    DataBuffer::Wrap(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
                challenge->Load(buffer);
                buffer->Release();
                objects = challenge->GetObjectCount();
                challenge->Release();
            },
            [&] {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["objects"] = objects;
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

BENCHMARK(BM_LoadChallenge)->UseManualTime()->Unit(benchmark::kMicrosecond);
