// Images to and from files and in-memory file data. TGA is the only format
// of this build: PNG entry points stop the program, JPEG loads give null.

#include "engine/core/Image.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/MappedFile.h"

namespace {

[[noreturn]] void PngNotSupported() { FatalError("image: PNG not supported in this configuration"); }

// A null from GetExtension counts as no match, so the callers go on to their last case.
bool ExtensionIs(const char* path, const char* extension) {
    const char* own = GetExtension(path);
    return own != nullptr && StrEqualNoCase(own, extension);
}

}  // namespace

DataBuffer* Image::Encode(int32_t fileType) const {
    if (fileType == ImageFileType::Tga) return EncodeTGA();
    if (fileType == ImageFileType::Png) return nullptr;
    FatalError("image: invalid image file type %d", fileType);
}

bool Image::SaveTGA(const char* path) const {
    DataBuffer* buffer = EncodeTGA();
    if (buffer == nullptr) return false;
    const bool written = buffer->WriteFile(path);
    // The result is kept first so that the buffer is released whether or not the write succeeded.
    buffer->Release();
    return written;
}

bool Image::Save(const char* path, int32_t fileType) const {
    if (fileType == ImageFileType::ByExtension) {
        if (ExtensionIs(path, "tga")) return SaveTGA(path);
        if (ExtensionIs(path, "png")) PngNotSupported();
        FatalError("image: failed to write to %s", path);
    }
    // An explicit type decides alone; the extension of path is not looked at.
    if (fileType == ImageFileType::Tga) return SaveTGA(path);
    // PngNotSupported does not return, so the general failure below is reached for other types
    // only.
    if (fileType == ImageFileType::Png) PngNotSupported();
    FatalError("image: failed to write to %s", path);
}

Image* Image::Decode(const uint8_t* bytes, size_t size, int32_t fileType) {
    if (fileType == ImageFileType::Tga) return DecodeTga(bytes, size, -1);
    // PNG data give null here, whereas Load stops the program for a "png" path.
    return nullptr;
}

Image* Image::Load(const char* path, int32_t format) {
    if (ExtensionIs(path, "tga")) {
        // The mapping has to last until DecodeTga returns. The decoder copies pixels into the new
        // image's own array, so the result doesn't depend on the file afterwards.
        MappedFile file;
        if (!file.Open(path)) return nullptr;
        return DecodeTga(file.data, file.size, format);
    }
    if (ExtensionIs(path, "png")) PngNotSupported();
    return nullptr;
}
