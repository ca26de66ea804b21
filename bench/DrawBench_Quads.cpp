// 10,000 textured, alpha-blended quads of 4 x 4 pixels per frame through
// RenderScene, beside the raw GL baseline drawing the same triangles from one
// vertex array with one draw call. Two engine forms: DrawQuad per quad (the
// sprite path, whose run of one material becomes one batch and one draw),
// and AppendQuad into one batch (the path of text and particles). The
// DrawQuad form is also held against raw GL making one draw call per quad,
// what drawing each quad on its own would cost the driver.

#include <cstring>
#include <vector>

#include "bench/support/BenchRenderer.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/PairedTiming.h"
#include "bench/support/RawGLBaseline.h"
#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureHandle.h"

namespace {

constexpr int kQuads = 10000;
constexpr float kQuadSide = 4;
constexpr int kTextureSide = 16;
// The one batch takes 1.08 MB of vertices and indices from the frame pool,
// the run of DrawQuads 0.96 MB of vertices.
constexpr uint32_t kPoolSize = 2u << 20;

struct QuadSet {
    std::vector<float> rects;  // x, y, width, height per quad
    std::vector<uint32_t> colors;
};

QuadSet MakeQuads() {
    QuadSet set;
    uint32_t seed = 2024;
    for (int i = 0; i < kQuads; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float x = static_cast<float>(seed % (kBenchWidth - 4));
        seed = seed * 1664525u + 1013904223u;
        float y = static_cast<float>(seed % (kBenchHeight - 4));
        set.rects.insert(set.rects.end(), {x, y, kQuadSide, kQuadSide});
        set.colors.push_back(PackColor(128 + i % 128, 255 - i % 200, 64 + i % 190, 160 + i % 96));
    }
    return set;
}

std::vector<uint32_t> TexturePixels() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) pixels.push_back(PackColor(255, 255 - x * 8, 255 - y * 8, 128 + x * 8));
    return pixels;
}

class QuadScene {
public:
    QuadScene() : m_quads(MakeQuads()) {
        std::vector<uint32_t> pixels = TexturePixels();
        Image image(kTextureSide, kTextureSide, ImageFormat::Rgba8, true);
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) image.SetPixel(x, y, pixels[y * kTextureSide + x]);
        m_texture = TextureHandle::FromImage(image);
        m_material = Material::CreateFromTexture(m_texture, 1);
        m_material->SetCullMode(0);
    }
    ~QuadScene() {
        m_material->Release();
        m_texture->Release();
    }

    void DrawEach() const {
        for (int i = 0; i < kQuads; ++i)
            DrawQuad(Matrix4::Identity, &m_quads.rects[i * 4], m_material, m_quads.colors[i]);
    }

    // One batch of all quads; its vertices and indices are copied out when asked.
    void DrawOneBatch(std::vector<uint8_t>* vertices, std::vector<uint16_t>* indices) const {
        RenderScene* scene = CurrentRenderScene;
        PrimitiveBatch* batch =
            scene->BeginTexturedBatch(m_material, kQuads * 4, kQuads * 6, kPrimitiveIndexedTriangles);
        for (int i = 0; i < kQuads; ++i) {
            const uint32_t color = m_quads.colors[i];
            const uint32_t colors[4] = {color, color, color, color};
            AppendQuad(batch, Matrix4::Identity, &m_quads.rects[i * 4], m_material, colors);
        }
        if (vertices != nullptr) {
            vertices->assign(batch->vertices, batch->vertices + batch->vertexCount * 24);
            indices->assign(batch->indexData, batch->indexData + batch->indexCount);
        }
        scene->EndBatch(batch);
    }

private:
    QuadSet m_quads;
    TextureHandle* m_texture;
    Material* m_material;
};

// The baseline's triangles are the ones the engine writes.
void InitBaseline(RawGLBaseline& baseline, const QuadScene& quads, DrawFrameBench& frames) {
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    frames.Frame([&] { quads.DrawOneBatch(&vertices, &indices); });
    std::vector<uint32_t> pixels = TexturePixels();
    baseline.Init(std::move(vertices), std::move(indices), pixels.data(), kTextureSide, kTextureSide);
}

// limitPieces: draw calls of the raw GL frame.
void RunQuads(benchmark::State& state, bool oneBatch, int limitPieces) {
    QuadScene quads;
    DrawFrameBench frames(kPoolSize);
    RawGLBaseline baseline;
    InitBaseline(baseline, quads, frames);
    auto fill = [&] {
        if (oneBatch)
            quads.DrawOneBatch(nullptr, nullptr);
        else
            quads.DrawEach();
    };
    const std::function<void()> fillFunction = fill;
    frames.FirstFrame(fillFunction);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { frames.Frame(fillFunction); }, [&] { baseline.DrawFrameInPieces(limitPieces); });
    }
    timing.Report(state, 0);
    frames.Report(state);
    state.counters["quads"] = kQuads;
    baseline.Shutdown();
}

void BM_DrawQuads(benchmark::State& state) { RunQuads(state, false, 1); }
void BM_DrawQuadsOneBatch(benchmark::State& state) { RunQuads(state, true, 1); }
void BM_DrawQuadsVsRawDrawPerQuad(benchmark::State& state) { RunQuads(state, false, kQuads); }

}  // namespace

BENCHMARK(BM_DrawQuads)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuadsOneBatch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuadsVsRawDrawPerQuad)->UseManualTime()->Unit(benchmark::kMillisecond);
