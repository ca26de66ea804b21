/*
 * Rasterises two typefaces with FreeType at five pixel sizes and packs each typeface into one font
 * file. WriteDemoFonts makes the output folder, opens one FreeType library and runs BakeFont for
 * the entries of kFonts in order. BakeFont opens the face, lets RenderSize fill one set of glyph
 * bitmaps per size, closes the face and passes the sets to the sheet builder and the file writer.
 * The first failure ends the run, and its reason travels up through *error.
 */
#include "tools/mkdata/DemoFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <system_error>
#include <vector>

#include "authoring/FontFileWriter.h"

const char kDejaVuFontDir[] = "/usr/share/fonts/truetype/dejavu/";

namespace {

// What the game draws with: 16 and 20 (debug pages, labels), 24 (lists,
// credits, statistics), 28.8 (picks 32), 48 (countdown).
const float kPixelSizes[] = {16, 20, 24, 32, 48};

struct DemoFont {
    const char* file;  // in outDir
    const char* name;
    const char* source;  // in kDejaVuFontDir
};

const DemoFont kFonts[] = {
    {"Fonts/populaire.qzfnt", "populaire", "DejaVuSans.ttf"},
    {"Fonts/hitchcock.qzfnt", "hitchcock", "DejaVuSerif.ttf"},
};

// Printable ASCII (32 to 126) and the upper half of Latin-1 (160 to 255), 191 codes in ascending
// order. The gap from 127 to 159 holds control codes, which have no glyphs.
std::vector<uint32_t> Codes() {
    std::vector<uint32_t> codes;
    for (uint32_t code = 32; code < 127; ++code) codes.push_back(code);
    for (uint32_t code = 160; code < 256; ++code) codes.push_back(code);
    return codes;
}

// FreeType's 26.6 fixed point counts 64ths of a pixel, so 1184 becomes 18.5.
float Pixels26Dot6(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

bool RenderSize(FT_Face face, float pixels, FontSizeBitmaps* out, std::string* error) {
    // A width of 0 means the same as the height. The cast drops any fraction while pixelSize keeps
    // it, so the sizes in the table must be whole numbers.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        *error = "cannot set size " + std::to_string(pixels);
        return false;
    }
    out->pixelSize = pixels;
    out->ascent = Pixels26Dot6(face->size->metrics.ascender);
    out->descent = Pixels26Dot6(face->size->metrics.descender);
    out->lineHeight = Pixels26Dot6(face->size->metrics.height);
    for (uint32_t code : Codes()) {
        // Index 0 is the face's "missing glyph" box, so a code the face lacks is left out instead
        // of being stored as that box.
        if (FT_Get_Char_Index(face, code) == 0) continue;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            *error = "cannot render code " + std::to_string(code);
            return false;
        }
        // The slot is reused by the next FT_Load_Char, so everything needed is copied out within
        // this pass.
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph without ink, such as the space, has no rows and passes here; it is still stored
        // for its advance.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) {
            *error = "code " + std::to_string(code) + " did not render to grey levels";
            return false;
        }
        FontGlyphBitmap glyph;
        glyph.code = code;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        // Source rows lie pitch bytes apart, which can be more than the width, while coverage is
        // packed without padding. The copy therefore goes pixel by pixel.
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                glyph.coverage[static_cast<size_t>(row) * glyph.width + column] =
                    bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + column];
        // Offsets are taken from the pen position on the baseline. A glyph whose top is 12 above
        // the baseline and which is 15 rows tall gets a yOffset of -3.
        glyph.xOffset = static_cast<float>(slot->bitmap_left);
        // The bottom edge above the baseline.
        glyph.yOffset = static_cast<float>(slot->bitmap_top - glyph.height);
        glyph.advance = Pixels26Dot6(slot->advance.x);
        out->glyphs.push_back(glyph);
    }
    return true;
}

bool BakeFont(FT_Library library, const DemoFont& font, const std::string& outDir, std::string* error) {
    std::string source = std::string(kDejaVuFontDir) + font.source;
    FT_Face face;
    if (FT_New_Face(library, source.c_str(), 0, &face) != 0) {
        *error = "cannot read " + source + " (Debian package fonts-dejavu-core)";
        return false;
    }
    std::vector<FontSizeBitmaps> sizes;
    bool ok = true;
    for (float pixels : kPixelSizes) {
        FontSizeBitmaps size;
        ok = RenderSize(face, pixels, &size, error);
        if (!ok) break;
        sizes.push_back(size);
    }
    // The bitmaps in sizes are copies, so the face can be closed here, on success and failure
    // alike, before the sheet is built.
    FT_Done_Face(face);
    if (!ok) {
        *error = source + ": " + *error;
        return false;
    }
    FontFileDef def;
    FontSheetOptions options;
    return BuildFontSheet(font.name, sizes, options, &def, error) &&
           WriteFontFile(outDir + "/" + font.file, def, error);
}

}  // namespace

bool WriteDemoFonts(const std::string& outDir, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(outDir + "/Fonts", made);
    if (made) {
        *error = "cannot create " + outDir + "/Fonts";
        return false;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "cannot start FreeType";
        return false;
    }
    bool ok = true;
    for (const DemoFont& font : kFonts) {
        ok = BakeFont(library, font, outDir, error);
        if (!ok) break;
    }
    FT_Done_FreeType(library);
    return ok;
}
