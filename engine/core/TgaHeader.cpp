/*
 * Converts a TGA header between its stored bytes and a TgaHeader one field at a time, so struct
 * padding and host byte order play no part. Field values are passed on unchecked; judging them is
 * left to the caller.
 */
#include "engine/core/TgaHeader.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"

bool ReadTgaHeader(TgaHeader* header, const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return false;
    ByteReader stored(bytes, size);
    TgaHeader read;
    // The reads carry no offsets, so their order and widths must follow the stored layout.
    read.idLength = stored.U8();
    read.colorMapType = stored.U8();
    read.imageType = stored.U8();
    read.colorMapFirst = stored.U16();
    read.colorMapLength = stored.U16();
    read.colorMapEntrySize = stored.U8();
    read.xOrigin = stored.U16();
    read.yOrigin = stored.U16();
    read.width = stored.U16();
    read.height = stored.U16();
    read.pixelDepth = stored.U8();
    read.descriptor = stored.U8();
    // One check covers all the reads above; the local copy keeps a partly read header from
    // reaching the caller.
    if (stored.Failed()) return false;
    *header = read;
    return true;
}

void WriteTgaHeader(uint8_t* out, const TgaHeader& header) {
    out[0] = header.idLength;
    out[1] = header.colorMapType;
    out[2] = header.imageType;
    WriteLE16(out + 3, header.colorMapFirst);
    WriteLE16(out + 5, header.colorMapLength);
    out[7] = header.colorMapEntrySize;
    WriteLE16(out + 8, header.xOrigin);
    WriteLE16(out + 10, header.yOrigin);
    WriteLE16(out + 12, header.width);
    WriteLE16(out + 14, header.height);
    out[16] = header.pixelDepth;
    out[17] = header.descriptor;
}
