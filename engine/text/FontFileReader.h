#pragma once
// Reads a font file into a FontResource's page and size tables, checking
// every offset and count against the file before anything is built. The
// page textures are not made here (that needs the GL device): the reader
// hands back where each page's texture block lies. It reports a problem
// instead of stopping, so that the loader decides how to fail and a fuzzer
// can read any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/ReadResult.h"

class FontResource;

// A page's embedded texture block: from its offset to the end of the file.
struct FontTextureBlock {
    const uint8_t* data;
    size_t size;
};

// Fills the font's empty tables from the size bytes at data: the pages with
// their glyph records (no texture, no material yet) and the sizes with their
// glyph tables and '?' fallbacks; blocks gets one entry per page. Glyph
// entries whose page or glyph index is out of range are left out. Adds the
// sizes of what it builds to the font. On a problem nothing is built; the
// result is a version mismatch or bad data naming the record (with its
// number when there is one), for FailBadFile("FontResource", ...).
ReadResult ReadFontData(FontResource& font, const uint8_t* data, size_t size, DynArray<FontTextureBlock>& blocks);
