// A level scene of 4,000 model nodes (the demo box, scaled 1 to 3 units)
// along 2,000 units of x, most near the runner's depth and some in the
// farther slabs, seen through a camera 64 units wide in the level's middle.
// SceneQuadtree::Render hands the renderer the nodes of the cells in view;
// the limit submits every node and leaves the culling to each model. The
// frames are mostly the clear and the swap; submit_ms and limit_submit_ms
// are the two sides' own work.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/BenchRenderer.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/PairedTiming.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/SceneQuadtree.h"

namespace {

constexpr int kNodes = 4000;
constexpr float kLevelLength = 2000.0f;
constexpr uint32_t kPoolSize = 1u << 20;

// A fixed sequence in [0, 1).
float Next(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    return static_cast<float>(*state >> 8) / 16777216.0f;
}

SceneNode* BuildLevelScene(ModelResource* model) {
    SceneNode* level = SceneNode::Create("level");
    uint32_t seed = 12345u;
    for (int i = 0; i < kNodes; ++i) {
        SceneModelNode* node = new SceneModelNode(("m" + std::to_string(i)).c_str(), ModelInstance::Create(model));
        float slab = Next(&seed);
        float z = slab < 0.7f   ? -4.0f + 8.0f * Next(&seed)
                  : slab < 0.9f ? 10.0f + 30.0f * Next(&seed)
                                : 60.0f + 140.0f * Next(&seed);
        node->SetPosition(Vector4(kLevelLength * Next(&seed), -5.0f + 15.0f * Next(&seed), z, 0.0f));
        float scale = 1.0f + 2.0f * Next(&seed);
        node->SetScale(Vector4(scale, scale, scale, 0.0f));
        level->AddChild(node);
        node->Release();
    }
    return level;
}

void BM_DrawSceneQuadtree(benchmark::State& state) {
    auto* model = static_cast<ModelResource*>(ResourceManager::LoadNow("Models/demo.qzmod"));
    if (model == nullptr || !model->loaded) {
        std::fprintf(stderr, "bench: Models/demo.qzmod did not load\n");
        std::exit(1);
    }
    SceneNode* level = BuildLevelScene(model);
    SceneQuadtree tree;
    tree.Build(level);
    DynArray<SceneNode*> everyNode;
    level->CollectModelNodes(everyNode);

    Matrix4 camera;
    camera.m[12] = kLevelLength / 2.0f;
    camera.m[13] = 2.0f;
    camera.m[14] = -20.0f;
    // Two frame benches, so that each side's first frame is its own.
    DrawFrameBench culled(kPoolSize);
    DrawFrameBench every(kPoolSize);
    for (DrawFrameBench* frames : {&culled, &every}) {
        frames->GetProjection().SetOrthographic(-32.0f, 32.0f, 18.0f, -18.0f, 0.0f, 1000.0f);
        frames->SetCamera(camera);
    }
    const std::function<void()> drawCulled = [&] { tree.Render(); };
    const std::function<void()> drawEvery = [&] {
        for (SceneNode* node : everyNode) node->Render();
    };
    culled.FirstFrame(drawCulled);
    every.FirstFrame(drawEvery);
    PairedTiming timing;
    for (auto _ : state)
        timing.Round(
            state, [&] { culled.Frame(drawCulled); }, [&] { every.Frame(drawEvery); });
    timing.Report(state, 0);
    culled.Report(state);
    state.counters["limit_submit_ms"] = every.GetSubmitMilliseconds();
    state.counters["nodes"] = kNodes;
    int cells = 0;
    for (int slab = 0; slab < kSceneQuadtreeSlabCount; ++slab) cells += QuadNode::GetNodeCount(tree.GetRoot(slab));
    state.counters["cells"] = cells;
    tree.Clear();
    level->Release();
    model->Release();
}

}  // namespace

BENCHMARK(BM_DrawSceneQuadtree)->UseManualTime()->Unit(benchmark::kMillisecond);
