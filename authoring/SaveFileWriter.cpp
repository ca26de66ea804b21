/*
 * Lays out the 120-byte header and appends the extra and main blobs unpadded; an overridden offset
 * or size changes only its header field, never where the blobs really lie.
 */
#include "authoring/SaveFileWriter.h"

#include "authoring/ByteWriter.h"

std::string SaveFileImage::Build() const {
    // An empty blob gets offset 0 rather than a position.
    const uint32_t extraAt = extra.empty() ? 0 : static_cast<uint32_t>(savefile::kHeaderSize);
    const uint32_t mainAt = main.empty() ? 0 : static_cast<uint32_t>(savefile::kHeaderSize + extra.size());
    ByteWriter out;
    out.U32(version);
    out.Name(title, 32);
    out.Name(description, 64);
    out.U32(extraOffset.value_or(extraAt));
    out.U32(extraSize.value_or(static_cast<uint32_t>(extra.size())));
    out.U32(mainOffset.value_or(mainAt));
    out.U32(mainSize.value_or(static_cast<uint32_t>(main.size())));
    out.Name(identifier, 4);
    out.Bytes(extra);
    out.Bytes(main);
    return out.Data();
}
