#include "engine/resource/ResourcePackage.h"

#include "engine/core/Path.h"
#include "engine/platform/DataBuffer.h"
#include "engine/platform/FatalError.h"

// Interim: reads the listing directly until the file requests are in.
void ResourcePackage::Load(const char* dir) {
    Path tocPath;
    tocPath.Format("%s%c%s", dir, '/', "package.toc");
    DataBuffer* buffer = DataBuffer::ReadFile(tocPath.text);
    if (buffer == nullptr) FatalError("Failed to load resource package %s", name);
    Index(dir, buffer->data, buffer->used, true);
    buffer->Release();
}
