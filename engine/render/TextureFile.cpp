/*
 * Reads texture files from memory and answers size and format questions about them.
 * ReadTextureFileHeader has to come first: it checks the version, the fields, each level's range
 * and the sub-image table, and stops with a fatal error on a bad file. GetTextureFileLevel and
 * ReadTextureSubImage then rely on those checks and do none of their own, so they need a header
 * read from the same data and an index below its counts. FindTextureSubImage searches the records
 * once they are read.
 */
#include "engine/render/TextureFile.h"

#include <strings.h>

#include <cstring>

#include "engine/core/ByteReader.h"
#include "engine/core/Image.h"
#include "engine/core/TgaHeader.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/TextureFormat.h"

namespace {

int CodeOf(int format) { return format & kTextureFormatCodeMask; }

// Codes a texture file may hold.
bool IsStoredFormat(int format) {
    // The range is tested on the whole value, because masking drops the higher bits and could make
    // a bad number look like a known code.
    if (format < 0 || format > 0xFF) return false;
    switch (CodeOf(format)) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 26:
        case 27:
        case 124:
        case 125:
            return true;
        default:
            return false;
    }
}

// A power of two shares no bits with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Zero would
// pass that test, so it is excluded first.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int MaxLevelCount(int width, int height) {
    // The longer side decides, as the shorter one stays at 1 once it gets there. 256 x 64 allows 9
    // levels, from 256 down to 1.
    int side = width > height ? width : height;
    int count = 1;
    while (side > 1) {
        side >>= 1;
        ++count;
    }
    return count;
}

// Compares a record's name, which fills at most its field, with a terminated name.
int CompareName(const char* recordName, const char* name) {
    // A name that fills its field has no terminator, so the length is bounded by the field size.
    size_t length = strnlen(recordName, kTextureSubImageNameSize);
    int order = strncasecmp(recordName, name, length);
    if (order != 0) return order;
    // Here the record's name equals the start of the other. If more follows, the record sorts
    // first: "leaf" against "leaf2" gives -1. A shorter name has already differed at its
    // terminator, so this index never passes its end.
    return name[length] == '\0' ? 0 : -1;
}

}  // namespace

void CheckTextureFileVersion(const uint8_t* data, size_t size, const char* name) {
    // The version occupies bytes 4 to 7, so eight bytes must be there before it is read.
    if (size < 8) FatalError("TextureResource: %s: file too short (%u bytes)", name, static_cast<unsigned>(size));
    ByteReader reader(data, size);
    reader.Seek(4);
    uint32_t version = reader.U32();
    if (version != kTextureFileVersion)
        FailBadFile("TextureResource", name, ReadResult::VersionMismatch(version, kTextureFileVersion));
}

void ReadTextureFileHeader(const uint8_t* data, size_t size, const char* name, TextureFileHeader& out) {
    // Checked before the full header size, so a file of another version is reported as such and
    // its fields are not read.
    CheckTextureFileVersion(data, size, name);
    if (size < static_cast<size_t>(kTextureFileHeaderSize))
        FatalError("TextureResource: %s: file too short (%u bytes)", name, static_cast<unsigned>(size));
    ByteReader file(data, size);
    ByteReader header = file.Record(0, kTextureFileHeaderSize);
    // The reads below follow the file's field order, from the format at byte 12 to the sub-image
    // count at byte 36; reordering them would mix up the fields.
    header.Seek(12);
    out.format = header.I16();
    out.storage = header.U16();
    out.width = header.I16();
    out.height = header.I16();
    out.filterMode = header.I16();
    out.wrap = header.I16();
    out.levelTableOffset = header.U32();
    uint32_t levelCount = header.U32();
    out.subImageOffset = header.U32();
    uint32_t subImageCount = header.U32();

    if (!IsStoredFormat(out.format)) FatalError("TextureResource: %s: invalid texture format %d", name, out.format);
    if (out.width < 1 || out.height < 1 || out.width > kTextureMaxSide || out.height > kTextureMaxSide)
        FatalError("TextureResource: %s: invalid size %dx%d", name, out.width, out.height);
    if (out.filterMode < 0 || out.filterMode > 3)
        FatalError("TextureResource: unsupported filter mode %d", out.filterMode);
    // Compared while still unsigned, so a huge count cannot turn negative in the conversion to int
    // below.
    if (levelCount < 1 || levelCount > static_cast<uint32_t>(MaxLevelCount(out.width, out.height)))
        FatalError("TextureResource: %s: invalid level count %u for %dx%d", name, levelCount, out.width, out.height);
    out.levelCount = static_cast<int>(levelCount);
    if (IsPVRTCFormat(out.format) && (!IsPowerOfTwo(out.width) || !IsPowerOfTwo(out.height)))
        FatalError("TextureResource: %s: PVRTC texture of %dx%d is not a power of two", name, out.width, out.height);

    int32_t imageFormat = 0;
    bool imageAlpha = false;
    // Any storage value other than raw means the levels are held as images, which needs a format
    // with an image equivalent.
    bool raw = out.storage == kTextureStorageRaw;
    if (!raw && !ImageFormatForTexture(out.format, imageFormat, imageAlpha))
        FatalError("TextureResource: %s: format %d cannot be stored as an image", name, out.format);

    // Computed in 64 bits, since a 32-bit offset plus table size could wrap and pass the test.
    uint64_t tableEnd = static_cast<uint64_t>(out.levelTableOffset) + levelCount * uint64_t{kTextureLevelEntrySize};
    if (tableEnd > size) FatalError("TextureResource: %s: level table outside the file", name);
    for (int i = 0; i < out.levelCount; ++i) {
        int w = TextureLevelSide(out.width, i);
        int h = TextureLevelSide(out.height, i);
        size_t entryAt = out.levelTableOffset + static_cast<size_t>(i) * kTextureLevelEntrySize;
        ByteReader entry = file.Record(entryAt, kTextureLevelEntrySize);
        uint64_t offset = entry.U32();
        uint32_t levelSize = entry.U32();
        if (offset + levelSize > size) FatalError("TextureResource: %s: level %d outside the file", name, i);
        // For raw storage this is the exact size the level must have: 8 x 8 pixels of code 11 need
        // 2 x 2 blocks of 8 bytes, 32 in all. For images it is the size of the decoded pixels,
        // which is only held to an upper limit because the stored size may differ.
        uint64_t needed = raw ? TextureLevelByteSize(w, h, out.format)
                              : static_cast<uint64_t>(w) * h * ImageBytesPerPixel(imageFormat, imageAlpha);
        if (raw && levelSize != needed)
            FatalError("TextureResource: %s: level %d holds %u bytes, not %u", name, i, levelSize,
                       static_cast<unsigned>(needed));
        if (!raw && needed > kTgaMaxImageBytes)
            FatalError("TextureResource: %s: level %d of %dx%d is too large for an image", name, i, w, h);
    }

    // With no sub-images the offset is never used, so it is not checked.
    if (subImageCount > 0) {
        uint64_t end = static_cast<uint64_t>(out.subImageOffset) + subImageCount * uint64_t{kTextureSubImageSize};
        if (end > size) FatalError("TextureResource: %s: sub-image records outside the file", name);
    }
    out.subImageCount = static_cast<int>(subImageCount);
}

TextureFileLevel GetTextureFileLevel(const uint8_t* data, const TextureFileHeader& header, int level) {
    ByteReader entry(data + header.levelTableOffset + static_cast<size_t>(level) * kTextureLevelEntrySize,
                     kTextureLevelEntrySize);
    uint32_t offset = entry.U32();
    uint32_t size = entry.U32();
    // The level points into data, so the file's bytes must outlive it.
    return TextureFileLevel{data + offset, size};
}

void ReadTextureSubImage(const uint8_t* data, const TextureFileHeader& header, int index, TextureSubImage& out) {
    ByteReader record(data + header.subImageOffset + static_cast<size_t>(index) * kTextureSubImageSize,
                      kTextureSubImageSize);
    // Copies the whole field, so a name that fills it arrives without a terminator; CompareName
    // allows for that.
    record.Bytes(out.name, kTextureSubImageNameSize);
    out.x = record.I32();
    out.y = record.I32();
    out.width = record.I32();
    out.height = record.I32();
}

int TextureLevelSide(int side, int level) {
    // Each level halves the side, rounding down, and never goes below 1: side 8 gives 1 at level 3
    // and still 1 at level 5.
    int shifted = side >> level;
    return shifted > 0 ? shifted : 1;
}

uint32_t TextureLevelByteSize(int width, int height, int format) {
    uint64_t w = static_cast<uint64_t>(width);
    uint64_t h = static_cast<uint64_t>(height);
    uint64_t bytes;
    if (IsS3TCFormat(format)) {
        uint64_t blockBytes = CodeOf(format) == 11 ? 8 : 16;
        // Partly covered blocks are stored whole: 5 x 5 pixels of code 12 take 2 x 2 blocks of 16
        // bytes, 64 in all.
        bytes = ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
    } else {
        bytes = w * h * static_cast<uint64_t>(TextureBitsPerPixel(format)) / 8;
        // Small PVRTC levels still occupy at least 32 bytes.
        if (IsPVRTCFormat(format) && bytes < 32) bytes = 32;
    }
    return static_cast<uint32_t>(bytes);
}

bool IsS3TCFormat(int format) { return CodeOf(format) >= 11 && CodeOf(format) <= 13; }

bool IsPVRTCFormat(int format) { return CodeOf(format) == 26 || CodeOf(format) == 27; }

// Maps a texture format to the pixel layout of its image form. The block-compressed codes 11 to
// 13, 26 and 27 have none and return false, leaving both outputs unchanged.
bool ImageFormatForTexture(int format, int32_t& imageFormat, bool& hasAlpha) {
    switch (CodeOf(format)) {
        case 1:
        case 3:
        case 124:
        case 125:
            imageFormat = ImageFormat::Rgba8;
            hasAlpha = true;
            return true;
        case 5:
            imageFormat = ImageFormat::Rgba8;
            hasAlpha = false;
            return true;
        case 7:
            imageFormat = ImageFormat::Rgb565;
            hasAlpha = false;
            return true;
        case 8:
        case 9:
            imageFormat = ImageFormat::Grey;
            hasAlpha = false;
            return true;
        case 10:
            imageFormat = ImageFormat::Grey;
            hasAlpha = true;
            return true;
        default:
            return false;
    }
}

// Binary search, so the records must be sorted by name in the order CompareName uses, ignoring
// case; otherwise present names can be missed. With equal names, whichever is reached first is
// returned, and a count of zero gives -1.
int FindTextureSubImage(const TextureSubImage* records, int count, const char* name) {
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int order = CompareName(records[middle].name, name);
        if (order == 0) return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}
