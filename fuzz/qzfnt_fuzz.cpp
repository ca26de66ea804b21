// Font files ("qzfnt"): the header, page, glyph and size records are read
// and checked as the font loader does (the page textures are not made: that
// needs the GL device), each page's embedded texture block goes through the
// texture file checks, and the font is then used the way text is: glyph
// lookups, the size choice, and text laid out and built in every spacing
// mode with and without a clip.

#include <cmath>
#include <cstdint>
#include <vector>

#include "authoring/FontFileWriter.h"
#include "engine/render/TextureFile.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/text/FontFileReader.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "fuzz/FuzzTarget.h"

namespace {

void UseFont(FontResource* font) {
    const float requests[] = {16.0f, 0.0f, -3.0f, 1e30f, NAN, 28.8f};
    for (float pixels : requests) font->FindNearestSize(pixels);
    for (const FontSize* size : font->fontSizes) {
        for (uint32_t code : {0u, 32u, 63u, 65u, 0xE9u, 0xFFFFu}) {
            const GlyphRef* ref = size->GetGlyph(static_cast<uint16_t>(code));
            if (ref != nullptr && (ref->page == nullptr || ref->glyph == nullptr)) FuzzFinding();
        }
    }
    const char* const texts[] = {"A", "Hello, world?\n\nsecond line \xC3\xA9\xE2\x82\xAC", "\xFF\x80 \xF0\x9F\x98\x80",
                                 "cut \xE2\x82"};
    for (uint32_t mode = 0; mode < 8; ++mode) {
        TextRenderer text(font, 20.0f);
        const float values[4] = {mode * 1.5f, static_cast<float>(mode), 0, 0};
        text.SetLayout(mode, values);
        if (mode % 2 == 1) text.SetClipRect(5, 5, 40, 30);
        for (const char* line : texts) {
            Vector4 measured = text.Measure(line);
            Vector4 drawn = text.Draw(Vector4(10, 10, 0, 0), mode * 5, line);
            // NaN metrics compare unequal to themselves; anything else must agree.
            if (measured.x == measured.x && measured.x != drawn.x) FuzzFinding();
        }
        // Pages without a material give no batch; the layout still runs over every glyph.
        TextDrawList* list = text.BuildBatches();
        if (list != nullptr) FuzzFinding();
    }
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    ScopedResourceId scope("fuzz.qzfnt", kFontResourceType, kScopedResourceIdTransient);
    FontResource* font = new FontResource(scope.Get());
    DynArray<FontTextureBlock> blocks;
    ReadResult result = ReadFontData(*font, data, size, blocks);
    if (result.Ok()) {
        if (blocks.Num() != font->pages.Num()) FuzzFinding();
        for (const FontTextureBlock& block : blocks) {
            TextureFileHeader header;
            RunCatchingFatal([&] { ReadTextureFileHeader(block.data, block.size, "auto", header); });
        }
        UseFont(font);
    } else if (!font->pages.IsEmpty() || !font->fontSizes.IsEmpty()) {
        FuzzFinding();  // a refused file builds nothing
    }
    font->Release();
}

// A small font: solid glyphs of their own sizes on pages of pageSize.
FontFileDef SmallFont(const std::vector<float>& pixelSizes, int pageSize) {
    std::vector<FontSizeBitmaps> sizes;
    for (float pixels : pixelSizes) {
        FontSizeBitmaps size;
        size.pixelSize = pixels;
        size.ascent = pixels * 0.75f;
        size.descent = -pixels / 4;
        size.lineHeight = pixels * 1.2f;
        for (uint32_t code : {32u, 63u, 65u, 66u, 103u, 0xE9u, 0x20ACu}) {
            FontGlyphBitmap glyph;
            glyph.code = code;
            glyph.width = code == 32 ? 0 : static_cast<int>(pixels / 2) + static_cast<int>(code % 3);
            glyph.height = code == 32 ? 0 : static_cast<int>(pixels * 0.6f);
            glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, static_cast<uint8_t>(code));
            glyph.xOffset = 1;
            glyph.yOffset = code == 103 ? -pixels / 5 : 0;
            glyph.advance = static_cast<float>(glyph.width) + 2;
            size.glyphs.push_back(glyph);
        }
        sizes.push_back(size);
    }
    FontSheetOptions options;
    options.pageSize = pageSize;
    options.gap = 1;
    FontFileDef def;
    std::string error;
    BuildFontSheet("fuzz", sizes, options, &def, &error);
    return def;
}

void AddSeed(std::vector<FuzzSeed>& seeds, const char* name, const FontFileDef& def) {
    std::string bytes;
    std::string error;
    if (BuildFontFile(def, &bytes, &error)) seeds.push_back({name, bytes});
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    AddSeed(seeds, "one-size", SmallFont({8}, 32));
    AddSeed(seeds, "three-sizes-many-pages", SmallFont({6, 8, 12}, 16));
    FontFileDef bad = SmallFont({8}, 32);
    bad.sizes[0].entries.push_back({'X', 9, 0});
    bad.sizes[0].entries.push_back({'Y', 0, 200});
    AddSeed(seeds, "entries-out-of-range", bad);
    FontFileDef empty;
    empty.name = "empty";
    empty.sizes.push_back(FontSizeDef());
    AddSeed(seeds, "empty-size", empty);
}

}  // namespace

ZINTARO_FUZZ_TARGET("qzfnt_fuzz", Feed, Seeds);
