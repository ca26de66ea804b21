/*
 * Turns a font description into the bytes of a font file, and makes such a description by packing
 * glyph bitmaps onto texture pages. BuildFontSheet hands each bitmap to one SheetPacker, which
 * copies its coverage and records its rectangle, then converts the packed pages into textures; the
 * result can go straight to BuildFontFile or WriteFontFile. BuildFontFile writes the fixed-size
 * tables first with reserved offset fields, and patches each field once the writer reaches the
 * data it points to. Results are handed out only on success.
 */
#include "authoring/FontFileWriter.h"

#include <algorithm>

#include "authoring/ByteWriter.h"
#include "engine/core/Image.h"

namespace {

constexpr uint32_t kVersion = 14;
constexpr size_t kNameSize = 32;
constexpr int kLuminanceAlphaFormat = 10;

// A value of 1 or less gives 1, and a power of two gives itself: 32 stays 32, while 33 gives 64.
int NextPowerOfTwo(int value) {
    int side = 1;
    while (side < value) side *= 2;
    return side;
}

}  // namespace

bool BuildFontFile(const FontFileDef& font, std::string* bytes, std::string* error) {
    // The limit is strict, so a 31-byte name still leaves one byte of the 32-byte field over.
    if (font.name.size() >= kNameSize) {
        *error = "font name '" + font.name + "' is longer than 31 characters";
        return false;
    }
    std::vector<std::vector<FontGlyphEntryDef>> entries;
    for (const FontSizeDef& size : font.sizes) {
        // The caller's font is const, so the sorting happens on a copy; the tables further down
        // are written from these copies.
        std::vector<FontGlyphEntryDef> sorted = size.entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const FontGlyphEntryDef& a, const FontGlyphEntryDef& b) { return a.code < b.code; });
        // Sorting has made equal codes neighbours, so comparing each entry with the one before
        // finds every duplicate. Codes 65, 66, 65 become 65, 65, 66 and are refused at i = 1.
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i].code == sorted[i - 1].code) {
                *error = "two glyph entries for code " + std::to_string(sorted[i].code);
                return false;
            }
        }
        entries.push_back(sorted);
    }
    std::vector<std::string> textures;
    // Textures are built before the first font byte is written, so a page that fails ends the work
    // early with *bytes untouched.
    for (const FontPageDef& page : font.pages) {
        std::string texture;
        if (!BuildTextureFile(page.texture, &texture, error)) return false;
        textures.push_back(texture);
    }

    ByteWriter out;
    out.U32(0);
    out.U32(kVersion);
    out.U32(0);
    out.Name(font.name, kNameSize);
    // Where the tables start is not known yet, so the offset is reserved here and filled in when
    // the writer gets there.
    size_t sizeTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(font.sizes.size()));
    size_t pageTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(font.pages.size()));

    out.PatchU32(sizeTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> entryOffsets;
    for (const FontSizeDef& size : font.sizes) {
        out.F32(size.pixelSize);
        out.F32(size.ascent);
        out.F32(size.descent);
        out.F32(size.lineHeight);
        out.F32(size.unused);
        // The reserved fields are collected in the order of font.sizes, the same order as the
        // sorted lists, so one index pairs them later.
        entryOffsets.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(size.entries.size()));
    }
    out.PatchU32(pageTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> glyphOffsets;
    std::vector<size_t> textureOffsets;
    for (const FontPageDef& page : font.pages) {
        glyphOffsets.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(page.glyphs.size()));
        textureOffsets.push_back(out.ReserveU32());
    }

    // An entry takes 6 bytes and nothing pads between sizes. A size without entries still gets an
    // offset, with a count of 0 beside it.
    for (size_t s = 0; s < entries.size(); ++s) {
        out.PatchU32(entryOffsets[s], static_cast<uint32_t>(out.Position()));
        for (const FontGlyphEntryDef& entry : entries[s]) {
            out.U16(entry.code);
            out.U16(entry.page);
            out.U16(entry.glyph);
        }
    }
    for (size_t p = 0; p < font.pages.size(); ++p) {
        // An odd number of 6-byte entries leaves the position off a 4-byte boundary (3 entries
        // take 18 bytes), so the glyph floats need this alignment. Glyph records are 40 bytes and
        // keep it.
        out.Align(4);
        out.PatchU32(glyphOffsets[p], static_cast<uint32_t>(out.Position()));
        for (const FontGlyphDef& glyph : font.pages[p].glyphs) {
            out.F32(glyph.u);
            out.F32(glyph.v);
            out.F32(glyph.du);
            out.F32(glyph.dv);
            out.F32(glyph.xOffset);
            out.F32(glyph.yOffset);
            out.F32(glyph.width);
            out.F32(glyph.height);
            out.F32(glyph.advance);
            out.U32(glyph.code);
        }
    }
    for (size_t p = 0; p < textures.size(); ++p) {
        // Each block starts at a multiple of 16 in the file, and the offset is taken after the
        // padding so that it points at the block itself.
        out.Align(16);
        out.PatchU32(textureOffsets[p], static_cast<uint32_t>(out.Position()));
        out.Bytes(textures[p]);
    }
    *bytes = out.Data();
    return true;
}

// The whole file is built in memory first, so a font that is refused never touches the path.
bool WriteFontFile(const std::string& path, const FontFileDef& font, std::string* error) {
    std::string bytes;
    if (!BuildFontFile(font, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {

// Shelf packing onto pages of one side: glyphs left to right, a new shelf
// when the row is full, a new page when the shelves are.
struct SheetPacker {
    struct Page {
        std::vector<FontGlyphDef> glyphs;
        std::vector<uint8_t> coverage;  // side x side, rows top first
        // Rows taken from the top, including the gap below the lowest glyph; BuildFontSheet cuts
        // the last page by it.
        int usedHeight = 0;
    };

    int side;
    int gap;
    std::vector<Page> pages;
    // Corner of the next free cell on the last page. The glyph itself starts one gap further right
    // and down.
    int x = 0;
    int y = 0;
    int shelfHeight = 0;

    // Page and glyph index of the placed glyph; false when it is larger than a page.
    bool Place(const FontGlyphBitmap& bitmap, uint16_t* pageIndex, uint16_t* glyphIndex) {
        // A cell holds the gap on the left and top only; the extra gap in the tests below keeps
        // the right and bottom page edges clear. With side 64 and gap 2, glyphs 20 wide take cells
        // at x = 0 and 22; a third at 44 would need 44 + 22 + 2 = 68, so it starts a new shelf.
        int w = bitmap.width + gap;
        int h = bitmap.height + gap;
        // The largest glyph side that fits is side - 2 * gap, 508 for a 512 page with gap 2.
        // Testing before anything changes leaves the packer as it was on failure.
        if (w + gap > side || h + gap > side) return false;
        if (pages.empty()) NewPage();
        if (x + w + gap > side) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        // This also catches a glyph too tall for the rest of the current shelf's space. The size
        // test above guarantees that it fits on the fresh page. Earlier pages are not tried again.
        if (y + h + gap > side) NewPage();
        // Taken only after the NewPage calls, since growing the vector can move its pages.
        Page& page = pages.back();
        int left = x + gap;
        int top = y + gap;
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                page.coverage[static_cast<size_t>(top + row) * side + left + column] =
                    bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column];
        FontGlyphDef glyph;
        // Horizontal values are final here because pages keep their full width; only the height
        // may shrink.
        glyph.u = static_cast<float>(left) / side;
        glyph.du = static_cast<float>(bitmap.width) / side;
        glyph.xOffset = bitmap.xOffset;
        glyph.yOffset = bitmap.yOffset;
        glyph.width = static_cast<float>(bitmap.width);
        glyph.height = static_cast<float>(bitmap.height);
        glyph.advance = bitmap.advance;
        glyph.code = bitmap.code;
        // v and dv wait for the page's final height.
        glyph.v = static_cast<float>(top + bitmap.height);
        glyph.dv = static_cast<float>(bitmap.height);
        *pageIndex = static_cast<uint16_t>(pages.size() - 1);
        *glyphIndex = static_cast<uint16_t>(page.glyphs.size());
        page.glyphs.push_back(glyph);
        page.usedHeight = std::max(page.usedHeight, top + bitmap.height + gap);
        x += w;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    // Resetting the cursor is part of adding a page, as x, y and shelfHeight describe the last
    // page only. The zero fill is what makes the gaps empty.
    void NewPage() {
        pages.emplace_back();
        pages.back().coverage.assign(static_cast<size_t>(side) * side, 0);
        x = 0;
        y = 0;
        shelfHeight = 0;
    }
};

}  // namespace

bool BuildFontSheet(const std::string& name, const std::vector<FontSizeBitmaps>& sizes, const FontSheetOptions& options,
                    FontFileDef* out, std::string* error) {
    // One packer serves every size, so glyphs of different sizes can share a page.
    SheetPacker packer{options.pageSize, options.gap, {}};
    FontFileDef font;
    font.name = name;
    for (const FontSizeBitmaps& bitmaps : sizes) {
        FontSizeDef size;
        size.pixelSize = bitmaps.pixelSize;
        size.ascent = bitmaps.ascent;
        size.descent = bitmaps.descent;
        size.lineHeight = bitmaps.lineHeight;
        for (const FontGlyphBitmap& bitmap : bitmaps.glyphs) {
            // Negative sides are ruled out before the cast to size_t. A glyph of 0 x 0 with no
            // coverage passes, and keeps its advance.
            if (bitmap.width < 0 || bitmap.height < 0 ||
                bitmap.coverage.size() != static_cast<size_t>(bitmap.width) * bitmap.height) {
                *error = "glyph " + std::to_string(bitmap.code) + ": coverage does not match its size";
                return false;
            }
            FontGlyphEntryDef entry;
            entry.code = static_cast<uint16_t>(bitmap.code);
            if (!packer.Place(bitmap, &entry.page, &entry.glyph)) {
                *error = "glyph " + std::to_string(bitmap.code) + " does not fit on a page";
                return false;
            }
            size.entries.push_back(entry);
        }
        font.sizes.push_back(size);
    }
    for (SheetPacker::Page& packed : packer.pages) {
        const int width = options.pageSize;
        // Only the last page is cut: 70 used rows give a height of 128. The used height never
        // exceeds the page side, so with a power of two as page size the result stays within the
        // packed rows.
        const int height = &packed == &packer.pages.back() ? NextPowerOfTwo(packed.usedHeight) : options.pageSize;
        Image image(width, height, ImageFormat::Grey, true);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = image.PixelAt(x, y);
                pixel[0] = 255;
                pixel[1] = packed.coverage[static_cast<size_t>(y) * width + x];
            }
        }
        FontPageDef page;
        for (FontGlyphDef glyph : packed.glyphs) {
            // v holds the row just below the glyph: 10 rows starting at row 2 give v = 12 and dv =
            // 10, which on a page 64 high become 0.1875 and 0.15625.
            glyph.v /= static_cast<float>(height);
            glyph.dv /= static_cast<float>(height);
            page.glyphs.push_back(glyph);
        }
        page.texture.format = kLuminanceAlphaFormat;
        page.texture.width = width;
        page.texture.height = height;
        page.texture.filterMode = options.filterMode;
        page.texture.wrap = 0;
        page.texture.levels.push_back(RawLevel(image));
        font.pages.push_back(page);
    }
    *out = font;
    return true;
}
