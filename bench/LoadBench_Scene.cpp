// A scene file of 256 nodes (plain, light, camera and environment nodes
// under a top node) loaded as the game loads one that needs no renderer:
// the file checked, the resource loaded and the whole node tree built from
// its records. Against a copy of the same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/SceneFileWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"

namespace {

constexpr int kNodes = 256;

std::string BuildBenchScene() {
    SceneFileDef scene;
    SceneNodeDef top;
    top.name = "top";
    scene.nodes.push_back(top);
    const int types[] = {1, 3, 1, 4, 1, 5, 1, 1};
    for (int i = 1; i < kNodes; ++i) {
        SceneNodeDef node;
        node.name = "node" + std::to_string(i);
        node.type = types[i % 8];
        // Eight levels deep at most: each node hangs under one of the last eight.
        node.parent = i < 8 ? 0 : i - 1 - (i % 8);
        node.flags = 8;
        node.transform[0] = static_cast<float>(i);
        scene.nodes.push_back(node);
    }
    std::string bytes;
    std::string error;
    if (!BuildSceneFile(scene, &bytes, &error)) std::abort();
    return bytes;
}

void BM_LoadScene(benchmark::State& state) {
    const std::string file = BuildBenchScene();
    std::vector<uint8_t> copy(file.size());
    ResourceManager::GetDatabase().Init(64);
    PairedTiming timing;
    int nodes = 0;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                ScopedResourceId scope("bench.qzscn", kSceneResourceType, kScopedResourceIdTransient);
                SceneResource* scene = new SceneResource(scope.Get());
                DataBuffer* buffer =
                    DataBuffer::Wrap(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
                scene->Load(buffer);
                buffer->Release();
                SceneNode* tree = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());
                nodes = scene->GetNodeCount();
                tree->Release();
                scene->Release();
            },
            [&] {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["nodes"] = nodes;
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

BENCHMARK(BM_LoadScene)->UseManualTime()->Unit(benchmark::kMicrosecond);
