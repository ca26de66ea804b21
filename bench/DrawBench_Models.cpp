// 1,000 instances of the demo box "Models/demo.qzmod" per frame, each with
// its own world matrix, culled and submitted through RenderScene (one queued
// draw each), beside the raw GL baseline drawing the same triangles, placed
// on the CPU, from one vertex array with one draw call. Also held against
// raw GL making one draw call per box, the driver's floor for an engine
// that draws each instance on its own.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/BenchRenderer.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/PairedTiming.h"
#include "bench/support/RawGLBaseline.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/resource/ResourceManager.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kInstances = kColumns * kRows;
constexpr float kSide = 20;  // pixels
constexpr uint32_t kPoolSize = 1u << 20;

// Rotated boxes of kSide pixels on a grid over the view, in a projection
// centred on the camera (as the culler of models takes orthographic views
// to be): pixels from the screen's centre, y down. It keeps depths 0 to 1,
// so each box is flattened along z after its rotation; seen straight on,
// its outline is that of the unflattened box.
std::vector<Matrix4> MakeWorlds() {
    std::vector<Matrix4> worlds;
    const float depthScale = 0.9f / (kSide * std::sqrt(3.0f));
    for (int i = 0; i < kInstances; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        const float b = 0.61f + 0.23f * static_cast<float>(i);
        // Rotation about z by a, then about x by b (rows of the 3 x 3 block).
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const float r[3][3] = {{ca, -sa, 0}, {cb * sa, cb * ca, -sb}, {sb * sa, sb * ca, cb}};
        Matrix4 world = Matrix4::Identity;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                world(row, column) = r[row][column] * kSide * (row == 2 ? depthScale : 1.0f);
        world(0, 3) = (static_cast<float>(i % kColumns) + 0.5f) * kBenchWidth / kColumns - kBenchWidth / 2;
        world(1, 3) = (static_cast<float>(i / kColumns) + 0.5f) * kBenchHeight / kRows - kBenchHeight / 2;
        world(2, 3) = 0.5f;
        worlds.push_back(world);
    }
    return worlds;
}

float ReadFloat(const std::string& bytes, size_t at) {
    float value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The boxes' vertices placed by their matrices into the baseline's 24-byte
// layout: moved from the centred view to the screen's pixels, z mapped to
// the same depth.
void BuildBaseline(const std::vector<Matrix4>& worlds, uint32_t color, std::vector<uint8_t>* vertices,
                   std::vector<uint16_t>* indices) {
    const ModelPartDef box = DemoBoxPart(0.5f);
    for (size_t i = 0; i < worlds.size(); ++i) {
        const Matrix4& m = worlds[i];
        for (int v = 0; v < box.vertexCount; ++v) {
            float p[3];
            for (int k = 0; k < 3; ++k) p[k] = ReadFloat(box.vertexData, static_cast<size_t>(v * box.stride + 4 * k));
            float out[3];
            for (int row = 0; row < 3; ++row)
                out[row] = m(row, 0) * p[0] + m(row, 1) * p[1] + m(row, 2) * p[2] + m(row, 3);
            const float vertex[6] = {
                out[0] + kBenchWidth / 2, out[1] + kBenchHeight / 2, RawGLDepthOf(out[2]), 0, 0, 0};
            uint8_t bytes[24];
            std::memcpy(bytes, vertex, 12);
            std::memcpy(bytes + 12, &color, 4);
            std::memcpy(bytes + 16, vertex + 3, 8);
            vertices->insert(vertices->end(), bytes, bytes + 24);
        }
        for (int k = 0; k < box.indexCount; ++k) {
            uint16_t index;
            std::memcpy(&index, box.indexData.data() + 2 * k, 2);
            indices->push_back(static_cast<uint16_t>(index + i * static_cast<size_t>(box.vertexCount)));
        }
    }
}

// limitPieces: draw calls of the raw GL frame.
void RunModels(benchmark::State& state, int limitPieces) {
    auto* model = static_cast<ModelResource*>(ResourceManager::LoadNow("Models/demo.qzmod"));
    if (model == nullptr || !model->loaded || model->materials.IsEmpty()) {
        std::fprintf(stderr, "bench: Models/demo.qzmod did not load\n");
        std::exit(1);
    }
    std::vector<ModelInstance*> instances;
    for (int i = 0; i < kInstances; ++i) instances.push_back(ModelInstance::Create(model));
    const std::vector<Matrix4> worlds = MakeWorlds();

    DrawFrameBench frames(kPoolSize);
    frames.GetProjection().SetOrthographic(-kBenchWidth / 2, kBenchWidth / 2, -kBenchHeight / 2, kBenchHeight / 2, 0,
                                           1);
    RawGLBaseline baseline;
    const Material& material = *model->materials[0];
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    BuildBaseline(worlds, material.diffuseColor, &vertices, &indices);
    const uint32_t white = 0xFFFFFFFFu;
    baseline.SetStates(RawGLStatesOf(material));
    baseline.Init(std::move(vertices), std::move(indices), &white, 1, 1);

    const std::function<void()> fill = [&] {
        for (int i = 0; i < kInstances; ++i) instances[i]->Draw(worlds[i]);
    };
    frames.FirstFrame(fill);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { frames.Frame(fill); }, [&] { baseline.DrawFrameInPieces(limitPieces); });
    }
    timing.Report(state, 0);
    frames.Report(state);
    state.counters["instances"] = kInstances;
    baseline.Shutdown();
    for (ModelInstance* instance : instances) delete instance;
    model->Release();
}

void BM_DrawModels(benchmark::State& state) { RunModels(state, 1); }
void BM_DrawModelsVsRawDrawPerModel(benchmark::State& state) { RunModels(state, kInstances); }

}  // namespace

BENCHMARK(BM_DrawModels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawModelsVsRawDrawPerModel)->UseManualTime()->Unit(benchmark::kMillisecond);
