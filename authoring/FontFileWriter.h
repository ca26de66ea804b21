#pragma once
// Writes font files ("qzfnt", version 14): the header, the size and page
// records, each size's glyph entries (sorted by code), each page's glyph
// records and its embedded qztex block. Also packs glyph bitmaps into a glyph
// sheet: pages of 8-bit coverage with the glyph rectangles and metrics.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/TextureFileWriter.h"

// The quad relative to the pen in pixels of its size: x from xOffset, y from
// yOffset above the baseline (its bottom edge) up to yOffset + height;
// texture rows from v (bottom edge) to v - dv (top edge).
struct FontGlyphDef {
    float u = 0, v = 0, du = 0, dv = 0;
    float xOffset = 0, yOffset = 0, width = 0, height = 0;
    float advance = 0;
    uint32_t code = 0;
};

struct FontPageDef {
    std::vector<FontGlyphDef> glyphs;
    TextureFileDef texture;
};

// Indices are written as given, so that fixtures can name glyphs that do not exist.
struct FontGlyphEntryDef {
    uint16_t code = 0;
    uint16_t page = 0;
    uint16_t glyph = 0;
};

struct FontSizeDef {
    float pixelSize = 16;
    float ascent = 0;
    float descent = 0;  // below the baseline: negative
    float lineHeight = 0;
    float unused = 0;
    std::vector<FontGlyphEntryDef> entries;  // written sorted by code
};

struct FontFileDef {
    std::string name;  // at most 31 characters
    std::vector<FontSizeDef> sizes;
    std::vector<FontPageDef> pages;
};

// The file's bytes; false with a reason in *error when the name is too long,
// a size has two entries for one code, or a page texture does not build.
bool BuildFontFile(const FontFileDef& font, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteFontFile(const std::string& path, const FontFileDef& font, std::string* error);

// One rendered glyph: coverage rows top first, width x height bytes, and its
// metrics in pixels (offsets as in FontGlyphDef).
struct FontGlyphBitmap {
    uint32_t code = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    float xOffset = 0;
    float yOffset = 0;
    float advance = 0;
};

struct FontSizeBitmaps {
    float pixelSize = 16;
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    std::vector<FontGlyphBitmap> glyphs;
};

struct FontSheetOptions {
    int pageSize = 512;  // a power of two; the last page is cut to the next power of two it needs
    int gap = 2;         // empty pixels around every glyph
    int filterMode = 1;
};

// Packs the glyphs of every size, size by size, onto pages of white with the
// coverage as alpha (texture format 10), and fills out with the font: one
// size per entry of sizes, every glyph of it in its table. False with a
// reason in *error when a glyph does not fit on a page or its coverage does
// not match its size.
bool BuildFontSheet(const std::string& name, const std::vector<FontSizeBitmaps>& sizes, const FontSheetOptions& options,
                    FontFileDef* out, std::string* error);
