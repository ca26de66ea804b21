// Feeds arbitrary bytes to the TGA reader, in the file's own format and in
// both formats a caller may ask for; whatever decodes is written and read back.

#include <cstddef>
#include <cstdint>

#include "engine/core/Image.h"
#include "engine/platform/DataBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t formats[] = {-1, ImageFormat::Rgba8, ImageFormat::Grey};
    for (int32_t format : formats) {
        Image* image = DecodeTga(data, size, format);
        if (image == nullptr) continue;
        DataBuffer* encoded = image->EncodeTGA();
        if (encoded != nullptr) {
            Image* again = DecodeTga(encoded->data, encoded->used, -1);
            if (again == nullptr || again->width != image->width || again->height != image->height) __builtin_trap();
            delete again;
            encoded->Release();
        }
        delete image;
    }
    return 0;
}
