/*
 * Decodes a font file in two passes over the same bytes: the header and the ranges of its tables
 * are checked first, then pages and sizes are built from the records read again. The build pass
 * does not repeat the range checks, so it must run only after Check has passed. Pages come before
 * sizes because size entries become pointers into the pages' glyph arrays, which must not grow
 * afterwards.
 */
#include "engine/text/FontFileReader.h"

#include "engine/core/ByteReader.h"
#include "engine/resource/Resource.h"
#include "engine/text/FontFormat.h"
#include "engine/text/FontResource.h"

namespace {

struct FontHeader {
    uint32_t version;
    uint32_t sizeTable;
    uint32_t sizeCount;
    uint32_t pageTable;
    uint32_t pageCount;
};

struct FontPageRecord {
    uint32_t glyphTable;
    uint32_t glyphCount;
    uint32_t textureOffset;
};

struct FontSizeRecord {
    float pixelSize;
    float ascent;
    float descent;
    float lineHeight;
    float unused;
    uint32_t entryTable;
    uint32_t entryCount;
};

// Skips the first 4 bytes, takes the version, then jumps to offset 44, where four u32 follow one
// another. The reader comes by reference so that the caller can ask it afterwards whether a read
// failed.
FontHeader ReadHeader(ByteReader& header) {
    FontHeader out;
    header.Skip(4);
    out.version = header.U32();
    header.Seek(kFontSizeTableOffset);
    out.sizeTable = header.U32();
    out.sizeCount = header.U32();
    out.pageTable = header.U32();
    out.pageCount = header.U32();
    return out;
}

FontPageRecord ReadPageRecord(ByteReader record) {
    FontPageRecord out;
    out.glyphTable = record.U32();
    out.glyphCount = record.U32();
    out.textureOffset = record.U32();
    return out;
}

FontSizeRecord ReadSizeRecord(ByteReader record) {
    FontSizeRecord out;
    out.pixelSize = record.F32();
    out.ascent = record.F32();
    out.descent = record.F32();
    out.lineHeight = record.F32();
    out.unused = record.F32();
    out.entryTable = record.U32();
    out.entryCount = record.U32();
    return out;
}

// Leaves the reader at the next record: nine floats and one u32 make the 40 bytes of
// kFontGlyphRecordSize. The file puts u, v, du, dv first, unlike FontGlyph, so the reads must keep
// this order.
FontGlyph ReadGlyph(ByteReader& record) {
    FontGlyph glyph;
    glyph.u = record.F32();
    glyph.v = record.F32();
    glyph.du = record.F32();
    glyph.dv = record.F32();
    glyph.xOffset = record.F32();
    glyph.yOffset = record.F32();
    glyph.width = record.F32();
    glyph.height = record.F32();
    glyph.advance = record.F32();
    glyph.code = static_cast<uint16_t>(record.U32() & 0xFFFF);
    return glyph;
}

// Record i of the table at offset, checked by the caller.
ByteReader Entry(const ByteReader& file, uint32_t offset, uint32_t i, int recordSize) {
    size_t size = static_cast<size_t>(recordSize);
    // Record 3 of a page table at offset 100 starts at 100 + 3 * 12 = 136.
    return file.Record(offset + static_cast<size_t>(i) * size, size);
}

// The two record tables are checked before the loops, which read their records through Entry. The
// first range that does not fit ends the check, and the result names the record's index.
ReadResult Check(const ByteReader& file, const FontHeader& header) {
    size_t size = file.Size();
    if (!TableFits(header.pageTable, header.pageCount, kFontPageRecordSize, size)) return ReadResult::Bad("page table");
    if (!TableFits(header.sizeTable, header.sizeCount, kFontSizeRecordSize, size)) return ReadResult::Bad("size table");
    for (uint32_t i = 0; i < header.pageCount; ++i) {
        FontPageRecord page = ReadPageRecord(Entry(file, header.pageTable, i, kFontPageRecordSize));
        if (!TableFits(page.glyphTable, page.glyphCount, kFontGlyphRecordSize, size))
            return ReadResult::Bad("glyphs of page", static_cast<int32_t>(i));
        // The texture loader checks the block itself; it must at least start inside the file.
        if (page.textureOffset >= size) return ReadResult::Bad("texture of page", static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < header.sizeCount; ++i) {
        FontSizeRecord record = ReadSizeRecord(Entry(file, header.sizeTable, i, kFontSizeRecordSize));
        if (!TableFits(record.entryTable, record.entryCount, kFontGlyphEntrySize, size))
            return ReadResult::Bad("glyph entries of size", static_cast<int32_t>(i));
    }
    return ReadResult();
}

void BuildPage(FontResource& font, const uint8_t* data, const ByteReader& file, const FontPageRecord& record,
               DynArray<FontTextureBlock>& blocks) {
    FontPage* page = new FontPage;
    page->glyphs.Reserve(static_cast<int>(record.glyphCount));
    ByteReader glyphs = file.Record(record.glyphTable, record.glyphCount * size_t{kFontGlyphRecordSize});
    for (uint32_t g = 0; g < record.glyphCount; ++g) page->glyphs.Append(ReadGlyph(glyphs));
    font.pages.Append(page);
    // The record gives no block size, so the block runs to the end of the file: offset 900 in 1000
    // bytes leaves 100. Check has made sure that the offset is below the size, so the subtraction
    // cannot wrap. The pointer lies in the caller's data and is good only as long as that is.
    blocks.Append(FontTextureBlock{data + record.textureOffset, file.Size() - record.textureOffset});
    font.AddSize(kResourceMemoryMain, static_cast<int32_t>(40 * record.glyphCount + 448));
}

void BuildSize(FontResource& font, const ByteReader& file, const FontSizeRecord& record) {
    FontSize* fontSize = new FontSize;
    fontSize->pixelSize = record.pixelSize;
    fontSize->ascent = record.ascent;
    fontSize->descent = record.descent;
    fontSize->lineHeight = record.lineHeight;
    fontSize->unused = record.unused;
    fontSize->table.Reserve(static_cast<int>(record.entryCount));
    ByteReader entries = file.Record(record.entryTable, record.entryCount * size_t{kFontGlyphEntrySize});
    for (uint32_t e = 0; e < record.entryCount; ++e) {
        // All three values are read before the tests below, so that a skipped entry still moves
        // the reader on by its 6 bytes.
        uint16_t code = entries.U16();
        uint16_t pageIndex = entries.U16();
        uint16_t glyphIndex = entries.U16();
        // An entry that names no glyph would point outside the pages.
        if (pageIndex >= font.pages.Num()) continue;
        FontPage* page = font.pages[pageIndex];
        if (glyphIndex >= page->glyphs.Num()) continue;
        fontSize->table.Append(GlyphRef{code, page, &page->glyphs[glyphIndex]});
    }
    // GetGlyph returns fallback when its search fails, so this must be null during the lookup; a
    // table without code 63 then keeps a null fallback. The lookup follows the last Append because
    // the result points into the table.
    fontSize->fallback = nullptr;
    fontSize->fallback = fontSize->GetGlyph(kFontFallbackCode);
    font.fontSizes.Append(fontSize);
    // Counts the entries in the file, those left out above included.
    font.AddSize(kResourceMemoryMain, static_cast<int32_t>(12 * record.entryCount + 36));
}

}  // namespace

ReadResult ReadFontData(FontResource& font, const uint8_t* data, size_t size, DynArray<FontTextureBlock>& blocks) {
    ByteReader file(data, size);
    ByteReader stored = file.Record(0, kFontHeaderSize);
    stored.Name("header");
    FontHeader header = ReadHeader(stored);
    // Tested before the version, so that a file too short for its header is reported as a bad
    // header and not as a version mismatch.
    if (stored.Failed()) return stored.Result();
    if (header.version != kFontFileVersion) return ReadResult::VersionMismatch(header.version, kFontFileVersion);
    ReadResult result = Check(file, header);
    if (!result.Ok()) return result;
    // Pages first: the glyph entries refer to them by index.
    font.pages.Reserve(static_cast<int>(header.pageCount));
    blocks.Reserve(static_cast<int>(header.pageCount));
    // Each turn appends one page and one block, so blocks[i] belongs to pages[i];
    // FontResource::Load relies on that.
    for (uint32_t i = 0; i < header.pageCount; ++i) {
        FontPageRecord page = ReadPageRecord(Entry(file, header.pageTable, i, kFontPageRecordSize));
        BuildPage(font, data, file, page, blocks);
    }
    font.fontSizes.Reserve(static_cast<int>(header.sizeCount));
    for (uint32_t i = 0; i < header.sizeCount; ++i)
        BuildSize(font, file, ReadSizeRecord(Entry(file, header.sizeTable, i, kFontSizeRecordSize)));
    return result;
}
