#include "engine/core/TgaHeader.h"

#include "engine/core/ByteOrder.h"

bool ReadTgaHeader(TgaHeader* header, const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kTgaHeaderSize) return false;
    header->idLength = bytes[0];
    header->colorMapType = bytes[1];
    header->imageType = bytes[2];
    header->colorMapFirst = ReadLE16(bytes + 3);
    header->colorMapLength = ReadLE16(bytes + 5);
    header->colorMapEntrySize = bytes[7];
    header->xOrigin = ReadLE16(bytes + 8);
    header->yOrigin = ReadLE16(bytes + 10);
    header->width = ReadLE16(bytes + 12);
    header->height = ReadLE16(bytes + 14);
    header->pixelDepth = bytes[16];
    header->descriptor = bytes[17];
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
