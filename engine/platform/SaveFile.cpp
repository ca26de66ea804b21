/*
 * Converts between a save container in memory and its byte image, and moves that image to and from
 * disk. WriteToFile checks the blob sizes, serializes and replaces the file atomically;
 * ReadFromFile loads the whole file and hands it to Parse, which validates everything before it
 * changes the container. Blobs are reference-counted buffers: the setters take their own
 * reference, so whoever created a buffer still has to release it.
 */
#include "engine/platform/SaveFile.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {

// Serialize writes through these offsets while Parse reads the fields one after another, so a
// change of layout has to be made in both.
constexpr uint32_t kOffsetVersion = 0;
constexpr uint32_t kOffsetTitle = 4;
constexpr uint32_t kOffsetDescription = 36;
constexpr uint32_t kOffsetExtraOffset = 100;
constexpr uint32_t kOffsetExtraSize = 104;
constexpr uint32_t kOffsetMainOffset = 108;
constexpr uint32_t kOffsetMainSize = 112;
constexpr uint32_t kOffsetIdentifier = 116;
constexpr uint32_t kTitleSize = 32;
constexpr uint32_t kDescriptionSize = 64;
// Parse accepts this version and version 1; a new number here must also be admitted there.
constexpr uint32_t kWrittenVersion = 2;
const char kIdentifier[4] = {'q', 'm', 's', 'f'};

static_assert(kOffsetIdentifier + 4 == kSaveFileHeaderSize, "the identifier ends the header");
static_assert(kOffsetTitle + kTitleSize == kOffsetDescription, "the description follows the title");
static_assert(kOffsetDescription + kDescriptionSize == kOffsetExtraOffset, "the blob fields follow the texts");

uint32_t UsedBytes(const DataBuffer* buffer) { return buffer != nullptr ? buffer->used : 0; }

// A blob lies behind the header and inside the image. An empty blob occupies
// nothing, wherever its offset points. Written without sums that could wrap.
bool BlobFits(uint32_t offset, uint32_t size, size_t total) {
    // With a total of 130, offset 120 and size 10 just fit. Offset 4294967290 with size 10 would
    // wrap to 4 if added, but fails the offset test here.
    if (size == 0) return true;
    return offset >= kSaveFileHeaderSize && offset <= total && size <= total - offset;
}

// A zero-terminated copy of a fixed text field that may lack its terminator.
void CopyField(char* out, size_t outSize, const uint8_t* field, size_t fieldSize) {
    size_t length = strnlen(reinterpret_cast<const char*>(field), fieldSize);
    // Leaves room for the terminator: a 32-byte title field with no zero in it is cut to 31
    // characters.
    if (length > outSize - 1) length = outSize - 1;
    memcpy(out, field, length);
    out[length] = '\0';
}

void ReplaceBuffer(DataBuffer** slot, DataBuffer* buffer) {
    // The new reference is taken before the old one is dropped; otherwise setting the buffer
    // already held could destroy it.
    if (buffer != nullptr) buffer->AddRef();
    if (*slot != nullptr) (*slot)->Release();
    *slot = buffer;
}

// The result carries a reference that the caller must release after handing the buffer to a
// setter. The range must have passed BlobFits, as nothing is checked here.
DataBuffer* CopyBlob(const uint8_t* bytes, uint32_t offset, uint32_t size) {
    DataBuffer* buffer = DataBuffer::Create(size);
    memcpy(buffer->data, bytes + offset, size);
    buffer->used = size;
    return buffer;
}

}  // namespace

SaveFile::SaveFile() : extraData(nullptr), mainData(nullptr) {
    memset(title, 0, sizeof title);
    memset(description, 0, sizeof description);
}

// Delegates to the default constructor first, because the setters read the old pointers and need
// them to be null.
SaveFile::SaveFile(const char* newTitle, const char* newDescription, DataBuffer* extra, DataBuffer* main) : SaveFile() {
    SetTitle(newTitle);
    SetDescription(newDescription);
    SetExtraData(extra);
    SetMainData(main);
}

SaveFile::~SaveFile() {
    SetExtraData(nullptr);
    SetMainData(nullptr);
}

bool SaveFile::SetTitle(const char* text) { return StrCopy(title, text, sizeof title); }

bool SaveFile::SetDescription(const char* text) { return StrCopy(description, text, sizeof description); }

void SaveFile::SetExtraData(DataBuffer* buffer) { ReplaceBuffer(&extraData, buffer); }

void SaveFile::SetMainData(DataBuffer* buffer) { ReplaceBuffer(&mainData, buffer); }

DataBuffer* SaveFile::Serialize() const {
    const uint32_t extraSize = UsedBytes(extraData);
    const uint32_t mainSize = UsedBytes(mainData);
    // Summed in 64 bits so that an oversized total is seen by the check below instead of wrapping
    // to a small allocation.
    const uint64_t total = static_cast<uint64_t>(kSaveFileHeaderSize) + extraSize + mainSize;
    if (total > UINT32_MAX)
        FatalError("SaveFile: %llu bytes do not fit in a save file", static_cast<unsigned long long>(total));

    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(total));
    uint8_t* out = buffer->data;
    // Zeroes the padding behind both texts and leaves offset and size 0 for a blob that is absent.
    memset(out, 0, kSaveFileHeaderSize);
    WriteLE32(out + kOffsetVersion, kWrittenVersion);
    memcpy(out + kOffsetTitle, title, strnlen(title, kTitleSize - 1));
    memcpy(out + kOffsetDescription, description, strnlen(description, kDescriptionSize - 1));
    memcpy(out + kOffsetIdentifier, kIdentifier, sizeof kIdentifier);

    // With 10 extra and 20 main bytes, the extra blob starts at 120, the main blob at 130, and the
    // image ends at 150.
    uint32_t position = kSaveFileHeaderSize;
    if (extraData != nullptr) {
        WriteLE32(out + kOffsetExtraOffset, position);
        WriteLE32(out + kOffsetExtraSize, extraSize);
        if (extraSize > 0) memcpy(out + position, extraData->data, extraSize);
        position += extraSize;
    }
    if (mainData != nullptr) {
        WriteLE32(out + kOffsetMainOffset, position);
        WriteLE32(out + kOffsetMainSize, mainSize);
        if (mainSize > 0) memcpy(out + position, mainData->data, mainSize);
        position += mainSize;
    }
    buffer->used = position;
    return buffer;
}

bool SaveFile::Parse(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return false;
    ByteReader header = ByteReader(bytes, size).Record(0, kSaveFileHeaderSize);
    const uint32_t version = header.U32();
    uint8_t storedTitle[kTitleSize];
    header.Bytes(storedTitle, kTitleSize);
    uint8_t storedDescription[kDescriptionSize];
    header.Bytes(storedDescription, kDescriptionSize);
    const uint32_t extraOffset = header.U32();
    const uint32_t extraSize = header.U32();
    const uint32_t mainOffset = header.U32();
    const uint32_t mainSize = header.U32();
    char identifier[sizeof kIdentifier];
    header.Bytes(identifier, sizeof identifier);
    // One test covers all the reads above; none of the values is used before it.
    if (header.Failed()) return false;
    if (version != 1 && version != 2) {
        LogMessage("SaveFile: invalid version");
        return false;
    }
    // Version 1 images carry no identifier, so those four bytes are ignored for them.
    if (version == 2 && memcmp(identifier, kIdentifier, sizeof kIdentifier) != 0) {
        LogMessage("SaveFile: invalid identifier");
        return false;
    }
    // Both limits are exclusive: an extra blob of exactly 1048576 bytes is refused.
    if (extraSize >= kSaveFileMaxExtraSize || mainSize >= kSaveFileMaxMainSize ||
        !BlobFits(extraOffset, extraSize, size) || !BlobFits(mainOffset, mainSize, size)) {
        LogMessage("SaveFile: invalid data size");
        return false;
    }

    CopyField(title, sizeof title, storedTitle, kTitleSize);
    CopyField(description, sizeof description, storedDescription, kDescriptionSize);
    if (extraSize != 0) {
        DataBuffer* extra = CopyBlob(bytes, extraOffset, extraSize);
        SetExtraData(extra);
        // Drops the reference from creation, leaving the container as the only holder.
        extra->Release();
    }
    if (mainSize != 0) {
        DataBuffer* main = CopyBlob(bytes, mainOffset, mainSize);
        SetMainData(main);
        main->Release();
    }
    return mainData != nullptr && mainData->used > 0;
}

bool SaveFile::WriteToFile(const char* path) const {
    // A save the reader would refuse must not take the place of a good one.
    if (UsedBytes(extraData) >= kSaveFileMaxExtraSize || UsedBytes(mainData) >= kSaveFileMaxMainSize) {
        LogMessage("SaveFile: invalid data size");
        return false;
    }
    // The limits just checked keep the image at 34603126 bytes or less, so the fatal size check in
    // Serialize cannot trigger from here.
    DataBuffer* buffer = Serialize();
    const bool written = WriteFileAtomically(path, buffer->data, buffer->used);
    buffer->Release();
    return written;
}

bool SaveFile::ReadFromFile(const char* path) {
    DataBuffer* buffer = DataBuffer::ReadFile(path);
    if (buffer == nullptr) return false;
    const bool parsed = Parse(buffer->data, buffer->used);
    // Parse has copied the texts and blobs out, so nothing points into this buffer any more.
    buffer->Release();
    return parsed;
}
