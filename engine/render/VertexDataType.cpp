/*
 * Maps data type codes to byte sizes and stops on an unknown code, so callers need no error path.
 */
#include "engine/render/VertexDataType.h"

#include "engine/platform/os/FatalError.h"

namespace {

[[noreturn]] void InvalidDataType(int dataType) { FatalError("VertexBuffer: invalid data type %d", dataType); }

}  // namespace

int VertexDataTypeSize(int dataType) {
    switch (dataType) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
        case 9:
            return 2;
        case 5:
        case 6:
        case 7:
            return 4;
        default:
            InvalidDataType(dataType);
    }
}

int IndexDataTypeSize(int dataType) {
    // Code 9 has a size in the shared table but is no index type, so it is refused first.
    if (dataType == 9) InvalidDataType(dataType);
    return VertexDataTypeSize(dataType);
}
