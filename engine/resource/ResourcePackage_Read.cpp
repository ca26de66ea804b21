#include "engine/resource/ResourcePackage.h"

#include "engine/core/Path.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"

void ResourcePackage::Load(const char* dir) {
    Path tocPath;
    tocPath.Format("%s%c%s", dir, '/', "package.toc");
    FileReadRequest* request = CreateFileRequest(tocPath.text);
    if (request == nullptr) FatalError("Failed to load resource package %s", name);

    // No listener: the listing is followed here, and the whole start-up waits for it.
    request->Submit(1000, nullptr, kFileRequestUseReadBuffer);
    while (request->done == 0) {
        WaitForFileRequestRead();
        PlatformUpdate();
    }
    PlatformUpdate();

    // A short read leaves used below the size word, which the check rejects.
    DataBuffer* buffer = request->buffer;
    {
        // The listing's fatal texts do not name it.
        FatalErrorFile file("ResourcePackage", tocPath.text, tocPath.text);
        Index(dir, buffer != nullptr ? buffer->data : nullptr, buffer != nullptr ? buffer->used : 0, true);
    }
    DeleteFileRequest(request);
}
