#include "engine/text/FontFileReader.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/Resource.h"
#include "engine/text/FontFormat.h"
#include "engine/text/FontResource.h"

namespace {

// count records of recordSize bytes from offset lie inside the file.
FontReadResult Bad(const char* what, int32_t index = -1) {
    FontReadResult result;
    result.status = FontReadStatus::kBadData;
    result.what = what;
    result.index = index;
    return result;
}

FontReadResult Check(const uint8_t* data, size_t size) {
    if (size < static_cast<size_t>(kFontHeaderSize)) return Bad("header");
    uint32_t version = ReadLE32(data + 4);
    if (version != kFontFileVersion) {
        FontReadResult result;
        result.status = FontReadStatus::kVersionMismatch;
        result.value = static_cast<int32_t>(version);
        return result;
    }
    uint32_t sizeTable = ReadLE32(data + kFontSizeTableOffset);
    uint32_t sizeCount = ReadLE32(data + kFontSizeCountOffset);
    uint32_t pageTable = ReadLE32(data + kFontPageTableOffset);
    uint32_t pageCount = ReadLE32(data + kFontPageCountOffset);
    if (!TableFits(pageTable, pageCount, kFontPageRecordSize, size)) return Bad("page table");
    if (!TableFits(sizeTable, sizeCount, kFontSizeRecordSize, size)) return Bad("size table");
    for (uint32_t i = 0; i < pageCount; ++i) {
        const uint8_t* record = data + pageTable + i * kFontPageRecordSize;
        if (!TableFits(ReadLE32(record), ReadLE32(record + 4), kFontGlyphRecordSize, size))
            return Bad("glyphs of page", static_cast<int32_t>(i));
        // The texture loader checks the block itself; it must at least start inside the file.
        if (ReadLE32(record + 8) >= size) return Bad("texture of page", static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < sizeCount; ++i) {
        const uint8_t* record = data + sizeTable + i * kFontSizeRecordSize;
        if (!TableFits(ReadLE32(record + 20), ReadLE32(record + 24), kFontGlyphEntrySize, size))
            return Bad("glyph entries of size", static_cast<int32_t>(i));
    }
    return FontReadResult();
}

FontGlyph ReadGlyph(const uint8_t* record) {
    FontGlyph glyph;
    glyph.u = ReadLEFloat(record);
    glyph.v = ReadLEFloat(record + 4);
    glyph.du = ReadLEFloat(record + 8);
    glyph.dv = ReadLEFloat(record + 12);
    glyph.xOffset = ReadLEFloat(record + 16);
    glyph.yOffset = ReadLEFloat(record + 20);
    glyph.width = ReadLEFloat(record + 24);
    glyph.height = ReadLEFloat(record + 28);
    glyph.advance = ReadLEFloat(record + 32);
    glyph.code = static_cast<uint16_t>(ReadLE32(record + 36) & 0xFFFF);
    return glyph;
}

void BuildPage(FontResource& font, const uint8_t* data, const uint8_t* record, size_t size,
               DynArray<FontTextureBlock>& blocks) {
    uint32_t glyphTable = ReadLE32(record);
    uint32_t glyphCount = ReadLE32(record + 4);
    uint32_t textureOffset = ReadLE32(record + 8);
    FontPage* page = new FontPage;
    page->glyphs.Reserve(static_cast<int>(glyphCount));
    for (uint32_t g = 0; g < glyphCount; ++g)
        page->glyphs.Append(ReadGlyph(data + glyphTable + g * kFontGlyphRecordSize));
    font.pages.Append(page);
    blocks.Append(FontTextureBlock{data + textureOffset, size - textureOffset});
    font.AddSize(kResourceMemoryMain, static_cast<int32_t>(40 * glyphCount + 448));
}

void BuildSize(FontResource& font, const uint8_t* data, const uint8_t* record) {
    FontSize* fontSize = new FontSize;
    fontSize->pixelSize = ReadLEFloat(record);
    fontSize->ascent = ReadLEFloat(record + 4);
    fontSize->descent = ReadLEFloat(record + 8);
    fontSize->lineHeight = ReadLEFloat(record + 12);
    fontSize->unused = ReadLEFloat(record + 16);
    uint32_t entryTable = ReadLE32(record + 20);
    uint32_t entryCount = ReadLE32(record + 24);
    fontSize->table.Reserve(static_cast<int>(entryCount));
    for (uint32_t e = 0; e < entryCount; ++e) {
        const uint8_t* entry = data + entryTable + e * kFontGlyphEntrySize;
        uint16_t code = ReadLE16(entry);
        uint16_t pageIndex = ReadLE16(entry + 2);
        uint16_t glyphIndex = ReadLE16(entry + 4);
        // An entry that names no glyph would point outside the pages.
        if (pageIndex >= font.pages.Num()) continue;
        FontPage* page = font.pages[pageIndex];
        if (glyphIndex >= page->glyphs.Num()) continue;
        fontSize->table.Append(GlyphRef{code, page, &page->glyphs[glyphIndex]});
    }
    fontSize->fallback = nullptr;
    fontSize->fallback = fontSize->GetGlyph(kFontFallbackCode);
    font.fontSizes.Append(fontSize);
    font.AddSize(kResourceMemoryMain, static_cast<int32_t>(12 * entryCount + 36));
}

}  // namespace

FontReadResult ReadFontData(FontResource& font, const uint8_t* data, size_t size, DynArray<FontTextureBlock>& blocks) {
    FontReadResult result = Check(data, size);
    if (result.status != FontReadStatus::kOk) return result;
    uint32_t sizeTable = ReadLE32(data + kFontSizeTableOffset);
    uint32_t sizeCount = ReadLE32(data + kFontSizeCountOffset);
    uint32_t pageTable = ReadLE32(data + kFontPageTableOffset);
    uint32_t pageCount = ReadLE32(data + kFontPageCountOffset);
    // Pages first: the glyph entries refer to them by index.
    font.pages.Reserve(static_cast<int>(pageCount));
    blocks.Reserve(static_cast<int>(pageCount));
    for (uint32_t i = 0; i < pageCount; ++i) BuildPage(font, data, data + pageTable + i * kFontPageRecordSize, size, blocks);
    font.fontSizes.Reserve(static_cast<int>(sizeCount));
    for (uint32_t i = 0; i < sizeCount; ++i) BuildSize(font, data, data + sizeTable + i * kFontSizeRecordSize);
    return result;
}

void FailFontRead(const FontReadResult& result, const char* name) {
    if (result.status == FontReadStatus::kVersionMismatch)
        FatalError("FontResource: version mismatch (%d != %d)", result.value, static_cast<int>(kFontFileVersion));
    if (result.index >= 0)
        FatalError("FontResource: bad file %s (%s %d)", name, result.what, static_cast<int>(result.index));
    FatalError("FontResource: bad file %s (%s)", name, result.what);
}
