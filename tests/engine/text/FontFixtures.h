#pragma once
// Small synthetic fonts for the text tests, written with the project's font
// writer: every glyph is a solid block with its own size and advance, so a
// drawn or laid-out glyph shows which one it is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/FontFileWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/text/FontFileReader.h"
#include "engine/text/FontResource.h"

struct TestGlyph {
    uint32_t code;
    int width, height;
    float xOffset, yOffset, advance;
};

// At 16 pixels; other sizes scale every value by size / 16. 'F' alone is
// not solid: its top half and its two left columns, so a flipped glyph shows.
inline const std::vector<TestGlyph>& TestGlyphs() {
    static const std::vector<TestGlyph> glyphs = {
        {' ', 0, 0, 0, 0, 4},   {'?', 5, 10, 1, 0, 7},  {'A', 8, 10, 1, 0, 10}, {'B', 6, 10, 1, 0, 8},
        {'F', 8, 10, 1, 0, 10}, {'g', 6, 12, 1, -3, 8}, {0xE9, 7, 12, 1, 0, 9}, {0x20AC, 9, 10, 1, 0, 11},
    };
    return glyphs;
}

// Ascent 12, descent -4, line height 18 at 16 pixels.
inline FontSizeBitmaps TestSize(float pixels, bool withQuestionMark = true) {
    float k = pixels / 16.0f;
    FontSizeBitmaps size;
    size.pixelSize = pixels;
    size.ascent = 12 * k;
    size.descent = -4 * k;
    size.lineHeight = 18 * k;
    for (const TestGlyph& g : TestGlyphs()) {
        if (g.code == '?' && !withQuestionMark) continue;
        FontGlyphBitmap bitmap;
        bitmap.code = g.code;
        bitmap.width = static_cast<int>(g.width * k);
        bitmap.height = static_cast<int>(g.height * k);
        bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 255);
        if (g.code == 'F') {
            for (int row = bitmap.height / 2; row < bitmap.height; ++row)
                for (int column = 2 * static_cast<int>(k); column < bitmap.width; ++column)
                    bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column] = 0;
        }
        bitmap.xOffset = g.xOffset * k;
        bitmap.yOffset = g.yOffset * k;
        bitmap.advance = g.advance * k;
        size.glyphs.push_back(bitmap);
    }
    return size;
}

inline FontFileDef TestFontDef(const std::vector<float>& pixelSizes, int pageSize = 64, bool withQuestionMark = true) {
    std::vector<FontSizeBitmaps> sizes;
    for (float pixels : pixelSizes) sizes.push_back(TestSize(pixels, withQuestionMark));
    FontSheetOptions options;
    options.pageSize = pageSize;
    options.gap = 1;
    options.filterMode = 0;  // exact texels for read-back
    FontFileDef def;
    std::string error;
    EXPECT_TRUE(BuildFontSheet("test", sizes, options, &def, &error)) << error;
    return def;
}

inline std::string FontBytes(const FontFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildFontFile(def, &bytes, &error)) << error;
    return bytes;
}

// A font on a transient id, read without making its page textures (no GL
// needed; its pages have no material). Marked loaded.
inline FontResource* ReadTestFont(const std::string& bytes) {
    ScopedResourceId scope("test.qzfnt", kFontResourceType, kScopedResourceIdTransient);
    FontResource* font = new FontResource(scope.Get());
    DynArray<FontTextureBlock> blocks;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ReadResult result = ReadFontData(*font, data, bytes.size(), blocks);
    EXPECT_TRUE(result.Ok()) << result.what;
    font->SetLoaded();
    return font;
}

// The whole load, page textures and materials included: needs the renderer.
inline FontResource* LoadTestFont(const std::string& bytes) {
    ScopedResourceId scope("test.qzfnt", kFontResourceType, kScopedResourceIdTransient);
    FontResource* font = new FontResource(scope.Get());
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    font->Load(data);
    data->Release();
    return font;
}
