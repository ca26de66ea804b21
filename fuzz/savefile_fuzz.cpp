// Feeds arbitrary bytes to the save-slot container reader; whatever parses
// is written and parsed again.

#include <cstddef>
#include <cstdint>

#include "engine/platform/DataBuffer.h"
#include "engine/platform/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveFile file;
    if (!file.Parse(data, size)) return 0;
    DataBuffer* bytes = file.Serialize();
    SaveFile again;
    if (!again.Parse(bytes->data, bytes->used)) __builtin_trap();
    bytes->Release();
    return 0;
}
