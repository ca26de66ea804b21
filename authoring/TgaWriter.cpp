/*
 * Encodes a picture as a complete TGA file in memory: header, ID field, then pixels. The pixels
 * are first copied into file row order, so the run-length packer sees one flat sequence and needs
 * to know nothing of rows. The packed and the plain path both emit pixels through the same
 * function, which settles the byte order and the channels left out for each storage.
 */
#include "authoring/TgaWriter.h"

namespace {

bool IsGrey(TgaStorage storage) { return storage == TgaStorage::kGrey8 || storage == TgaStorage::kGreyAlpha16; }

int DepthOf(TgaStorage storage) {
    switch (storage) {
        case TgaStorage::kBgr24:
            return 24;
        case TgaStorage::kBgra32:
            return 32;
        case TgaStorage::kGrey8:
            return 8;
        case TgaStorage::kGreyAlpha16:
            return 16;
    }
    return 0;
}

int DefaultAlphaBits(TgaStorage storage) {
    return storage == TgaStorage::kBgra32 || storage == TgaStorage::kGreyAlpha16 ? 8 : 0;
}

// Pixels in file order: bottom row first when asked.
std::vector<uint32_t> FileOrder(const TgaPicture& picture, bool bottomUp) {
    std::vector<uint32_t> ordered;
    for (int row = 0; row < picture.height; ++row) {
        // With height 3 and bottomUp, rows 0, 1, 2 of the file take y = 2, 1, 0.
        int y = bottomUp ? picture.height - 1 - row : row;
        for (int x = 0; x < picture.width; ++x) ordered.push_back(picture.At(x, y));
    }
    return ordered;
}

// Splits the pixels into run and raw packets. For A A A B C C it writes 0x82 A, then 0x00 B, then
// 0x81 C.
void WriteRunLengthPixels(ByteWriter& out, const std::vector<uint32_t>& pixels, TgaStorage storage) {
    size_t i = 0;
    while (i < pixels.size()) {
        // A packet stores its count less one in seven bits, so it holds at most 128 pixels and a
        // longer run goes on in the next packet. Whole packed colours are compared, so a
        // difference in a channel the storage leaves out still ends a run.
        size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run >= 2) {
            out.U8(static_cast<uint8_t>(0x80 | (run - 1)));
            WriteTgaPixel(out, pixels[i], storage);
            i += run;
            continue;
        }
        // Raw pixels up to the next pair of equal ones.
        size_t raw = 1;
        // The pair that stops the loop is left for a run packet on the next pass. The last pixel
        // has no successor to match, so it joins the raw packet.
        while (i + raw < pixels.size() && raw < 128 &&
               !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1]))
            ++raw;
        out.U8(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k) WriteTgaPixel(out, pixels[i + k], storage);
        i += raw;
    }
}

}  // namespace

void WriteTgaHeaderFor(ByteWriter& out, const TgaPicture& picture, const TgaOptions& options) {
    // An explicit 0 is kept, so a 32-bit file can declare no alpha bits; only a negative value
    // asks for the default.
    int alphaBits = options.alphaBits >= 0 ? options.alphaBits : DefaultAlphaBits(options.storage);
    uint8_t type = IsGrey(options.storage) ? 3 : 2;
    if (options.runLength) type = static_cast<uint8_t>(type + 8);
    out.U8(static_cast<uint8_t>(options.id.size()));
    out.U8(0);  // no colour map
    out.U8(type);
    out.U16(0);  // colour-map first entry
    out.U16(0);  // colour-map length
    out.U8(0);   // colour-map entry size
    out.U16(0);  // x origin
    out.U16(0);  // y origin
    out.U16(static_cast<uint16_t>(picture.width));
    out.U16(static_cast<uint16_t>(picture.height));
    out.U8(static_cast<uint8_t>(DepthOf(options.storage)));
    // Bit 5 set means top row first: with 8 alpha bits this gives 0x28 top-down and 0x08
    // bottom-up.
    out.U8(static_cast<uint8_t>((options.bottomUp ? 0 : 0x20) | (alphaBits & 0x0F)));
}

void WriteTgaPixel(ByteWriter& out, uint32_t rgba, TgaStorage storage) {
    const uint8_t r = static_cast<uint8_t>(rgba);
    const uint8_t g = static_cast<uint8_t>(rgba >> 8);
    const uint8_t b = static_cast<uint8_t>(rgba >> 16);
    const uint8_t a = static_cast<uint8_t>(rgba >> 24);
    switch (storage) {
        case TgaStorage::kBgr24:
            out.U8(b), out.U8(g), out.U8(r);
            break;
        case TgaStorage::kBgra32:
            out.U8(b), out.U8(g), out.U8(r), out.U8(a);
            break;
        case TgaStorage::kGrey8:
            out.U8(r);
            break;
        case TgaStorage::kGreyAlpha16:
            out.U8(r), out.U8(a);
            break;
    }
}

std::string WriteTga(const TgaPicture& picture, const TgaOptions& options) {
    ByteWriter out;
    WriteTgaHeaderFor(out, picture, options);
    out.Bytes(options.id);
    std::vector<uint32_t> pixels = FileOrder(picture, options.bottomUp);
    if (options.runLength) {
        WriteRunLengthPixels(out, pixels, options.storage);
    } else {
        for (uint32_t pixel : pixels) WriteTgaPixel(out, pixel, options.storage);
    }
    return out.Data();
}
