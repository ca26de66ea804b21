// 2,000 glyphs of text per frame in the default font "Fonts/populaire.qzfnt"
// at 20 pixels: 50 lines of 40 characters in two columns, drawn by a local
// TextRenderer (as the game's screens and panels draw text) and flushed into
// RenderScene when it goes, beside the raw GL baseline drawing the same
// glyph quads from one vertex array with one draw call on the font page's
// own texture.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchRenderer.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/PairedTiming.h"
#include "bench/support/RawGLBaseline.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

namespace {

constexpr int kLines = 50;
constexpr int kColumnsOfText = 2;
constexpr int kCharacters = 40;
constexpr float kPixels = 20;
constexpr uint32_t kPoolSize = 1u << 20;

std::vector<std::string> MakeLines() {
    const char alphabet[] = "The quick brown fox jumps over a lazy dog, 0123456789 times! ";
    std::vector<std::string> lines;
    for (int l = 0; l < kLines; ++l) {
        std::string line;
        for (int c = 0; c < kCharacters; ++c) line += alphabet[(l * 7 + c) % (sizeof alphabet - 1)];
        lines.push_back(line);
    }
    return lines;
}

void DrawLines(TextRenderer& text, const std::vector<std::string>& lines) {
    text.SetColor(0xFFFFFFFFu);
    const float lineHeight = text.GetLineHeight();
    const int perColumn = kLines / kColumnsOfText;
    for (int l = 0; l < kLines; ++l) {
        const float x = 20.0f + static_cast<float>(l / perColumn) * kBenchWidth / kColumnsOfText;
        const float y = 20.0f + static_cast<float>(l % perColumn) * lineHeight;
        text.DrawText(Vector4(x, y, 0, 0), lines[l].c_str());
    }
}

// The glyph quads as the engine submits them, placed by the renderer's
// matrix, in the baseline's 24-byte layout; exits unless all lie on one page.
void BuildBaseline(FontResource* font, const std::vector<std::string>& lines, DrawFrameBench& frames,
                   std::vector<uint8_t>* vertices, std::vector<uint16_t>* indices, Material** material) {
    frames.Frame([&] {
        TextRenderer text(font, kPixels);
        DrawLines(text, lines);
        TextDrawList* list = text.BuildBatches();
        if (list == nullptr || list->batches.Num() != 1) {
            std::fprintf(stderr, "bench: the text does not lie on one font page\n");
            std::exit(1);
        }
        // A reference into the list, so everything needed from the batch is copied out before the
        // list is freed below. The material pointer outlives it, and the caller matches it against
        // the font's pages.
        const GlyphBatch& batch = *list->batches[0];
        *material = batch.material;
        for (const TextVertex& vertex : batch.vertices) {
            const Matrix4& m = text.matrix;
            float p[3];
            for (int row = 0; row < 3; ++row)
                p[row] = m(row, 0) * vertex.x + m(row, 1) * vertex.y + m(row, 2) * vertex.z + m(row, 3);
            // Copying the whole vertex carries its other fields over unchanged; only the position
            // is replaced.
            TextVertex placed = vertex;
            placed.x = p[0];
            placed.y = p[1];
            placed.z = RawGLDepthOf(p[2]);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&placed);
            vertices->insert(vertices->end(), bytes, bytes + sizeof placed);
        }
        const int quads = batch.vertices.Num() / 4;
        for (int q = 0; q < quads; ++q) {
            // Four vertices a quad: 2,000 quads end at index 7,999, well inside 16 bits, which
            // would run out past 16,384 quads.
            const auto i = static_cast<uint16_t>(q * 4);
            // Two triangles share the edge from i + 1 to i + 2 and wind the same way; quad 1 gives
            // 4, 5, 6 and 5, 7, 6.
            indices->insert(indices->end(),
                            {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2),
                             static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 3), static_cast<uint16_t>(i + 2)});
        }
        TextRenderer::FreeDrawList(list);
        delete list;
    });
}

void BM_DrawText(benchmark::State& state) {
    FontResource* font = FontResource::Get("Fonts/populaire.qzfnt");
    PumpBenchLoads();
    if (!font->loaded || !font->IsReady() || font->pages.IsEmpty()) {
        std::fprintf(stderr, "bench: Fonts/populaire.qzfnt did not load\n");
        std::exit(1);
    }
    const std::vector<std::string> lines = MakeLines();
    DrawFrameBench frames(kPoolSize);

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    Material* material = nullptr;
    BuildBaseline(font, lines, frames, &vertices, &indices, &material);
    const FontPage* page = nullptr;
    for (const FontPage* candidate : font->pages)
        if (candidate->material == material) page = candidate;
    // Six indices make one quad. Counted here because the vectors are moved into the baseline
    // below.
    const int glyphs = static_cast<int>(indices.size() / 6);
    RawGLBaseline baseline;
    baseline.SetStates(RawGLStatesOf(*material));
    baseline.InitOnTexture(std::move(vertices), std::move(indices), page->texture->texture->glTexture);

    // The renderer is made and destroyed inside each frame, so its set-up and its flush are part
    // of what is timed.
    const std::function<void()> fill = [&] {
        TextRenderer text(font, kPixels);
        DrawLines(text, lines);
    };
    // Run ahead of the loop, so the first frame's costs stay out of the timed rounds.
    frames.FirstFrame(fill);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { frames.Frame(fill); }, [&] { baseline.DrawFrame(); });
    }
    timing.Report(state, 0);
    frames.Report(state);
    state.counters["glyphs"] = glyphs;
    // Goes before the font is released, since the baseline draws with the font page's texture.
    baseline.Shutdown();
    font->Release();
}

}  // namespace

// Manual time, because each iteration runs both the engine's frame and the baseline's, and the
// loop's own clock would add them together.
BENCHMARK(BM_DrawText)->UseManualTime()->Unit(benchmark::kMillisecond);
