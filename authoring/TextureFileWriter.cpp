/*
 * Turns a texture description into one byte string and saves it. The builder checks the 16-bit
 * fields and the names before it writes a byte, then lays down header, level table, sub-image
 * records and level data in that order. Level offsets are not known when their table is written,
 * so they are reserved there and patched as each level is placed. The encoders at the end return
 * strings that a caller can store as levels or join into one.
 */
#include "authoring/TextureFileWriter.h"

#include <strings.h>

#include <algorithm>

#include "authoring/ByteWriter.h"
#include "engine/core/Image.h"
#include "engine/platform/os/DataBuffer.h"

namespace {

constexpr uint32_t kVersion = 10;
constexpr size_t kHeaderSize = 40;
constexpr size_t kNameSize = 32;

bool FitsI16(int value) { return value >= -32768 && value <= 32767; }

// Keeps the two's-complement bits, so -1 is stored as 0xFFFF. The range must be checked with
// FitsI16 first, as the cast alone would drop high bits.
void I16(ByteWriter& out, int value) { out.U16(static_cast<uint16_t>(static_cast<int16_t>(value))); }

}  // namespace

bool BuildTextureFile(const TextureFileDef& texture, std::string* bytes, std::string* error) {
    // Storage is written unsigned and may reach 65535, while the other fields stop at 32767.
    if (!FitsI16(texture.format) || !FitsI16(texture.width) || !FitsI16(texture.height) ||
        !FitsI16(texture.filterMode) || !FitsI16(texture.wrap) || texture.storage < 0 || texture.storage > 0xFFFF) {
        *error = "a header field does not fit 16 bits";
        return false;
    }
    std::vector<TextureSubImageDef> subImages = texture.subImages;
    for (const TextureSubImageDef& sub : subImages) {
        if (sub.name.size() >= kNameSize) {
            *error = "sub-image name '" + sub.name + "' is longer than 31 characters";
            return false;
        }
    }
    // Names that differ only in case compare equal and keep the order they were given in.
    std::stable_sort(subImages.begin(), subImages.end(), [](const TextureSubImageDef& a, const TextureSubImageDef& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });

    ByteWriter out;
    out.U32(0);
    out.U32(kVersion);
    out.U32(0);
    I16(out, texture.format);
    out.U16(static_cast<uint16_t>(texture.storage));
    I16(out, texture.width);
    I16(out, texture.height);
    I16(out, texture.filterMode);
    I16(out, texture.wrap);
    const size_t levelTable = kHeaderSize;
    // A level entry is 8 bytes, offset and size. With two levels the sub-images start at 40 + 2 *
    // 8 = 56, and one record of 32 + 4 * 4 = 48 bytes ends at 104.
    const size_t subImageTable = levelTable + texture.levels.size() * 8;
    out.U32(static_cast<uint32_t>(levelTable));
    out.U32(static_cast<uint32_t>(texture.levels.size()));
    out.U32(subImages.empty() ? 0 : static_cast<uint32_t>(subImageTable));
    out.U32(static_cast<uint32_t>(subImages.size()));

    std::vector<size_t> levelOffsets;
    for (const std::string& level : texture.levels) {
        levelOffsets.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(level.size()));
    }
    for (const TextureSubImageDef& sub : subImages) {
        out.Name(sub.name, kNameSize);
        out.I32(sub.x);
        out.I32(sub.y);
        out.I32(sub.width);
        out.I32(sub.height);
    }
    for (size_t i = 0; i < texture.levels.size(); ++i) {
        // Aligning comes before the position is taken, so the patched offset points at the data
        // and not at the padding.
        out.Align(4);
        out.PatchU32(levelOffsets[i], static_cast<uint32_t>(out.Position()));
        out.Bytes(texture.levels[i]);
    }
    *bytes = out.Data();
    return true;
}

bool WriteTextureFile(const std::string& path, const TextureFileDef& texture, std::string* error) {
    std::string bytes;
    if (!BuildTextureFile(texture, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string EncodeTgaLevel(const Image& image) {
    DataBuffer* encoded = image.EncodeTGA();
    // An empty string tells the caller that encoding failed.
    if (encoded == nullptr) return std::string();
    std::string bytes(reinterpret_cast<const char*>(encoded->data), encoded->used);
    encoded->Release();
    return bytes;
}

std::string RawLevel(const Image& image) {
    return std::string(reinterpret_cast<const char*>(image.pixels), image.PixelDataSize());
}

// The colours are written in the order given: in S3TC, c0 > c1 selects four colours, otherwise
// three and transparent black.
std::string Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
    ByteWriter out;
    out.U16(c0);
    out.U16(c1);
    out.U32(indices);
    return out.Data();
}

std::string Dxt3Block(uint64_t alphas, uint16_t c0, uint16_t c1, uint32_t indices) {
    ByteWriter out;
    out.U32(static_cast<uint32_t>(alphas));
    out.U32(static_cast<uint32_t>(alphas >> 32));
    out.Bytes(Dxt1Block(c0, c1, indices));
    return out.Data();
}

std::string Dxt5Block(uint8_t a0, uint8_t a1, uint64_t alphaIndices, uint16_t c0, uint16_t c1, uint32_t indices) {
    ByteWriter out;
    out.U8(a0);
    out.U8(a1);
    // Takes the low 48 bits, lowest byte first; bits 48 to 63 are ignored. With the two alphas
    // this fills 8 bytes before the colour block.
    for (int i = 0; i < 6; ++i) out.U8(static_cast<uint8_t>(alphaIndices >> (8 * i)));
    out.Bytes(Dxt1Block(c0, c1, indices));
    return out.Data();
}
