/*
 * Maps an engine primitive type to a GL mode and issues one draw, which reads whatever vertex
 * sources and state are bound at that moment.
 */
#include "engine/render/gl/GLDrawPrimitives.h"

#include <GL/gl.h>

namespace {

GLenum ModeOf(int primitiveType) {
    switch (primitiveType) {
        case 3:
            return GL_LINE_STRIP;
        case 4:
            return GL_LINES;
        case 5:
            return GL_TRIANGLE_FAN;
        case 6:
            return GL_TRIANGLE_STRIP;
        default:
            return GL_TRIANGLES;
    }
}

GLenum IndexTypeOf(int indexBytes) {
    // Four bytes must be asked for exactly: a size other than 1 or 4 is read as 16-bit indices.
    switch (indexBytes) {
        case 1:
            return GL_UNSIGNED_BYTE;
        case 4:
            return GL_UNSIGNED_INT;
        default:
            return GL_UNSIGNED_SHORT;
    }
}

}  // namespace

void GLDrawPrimitives(int primitiveType, int vertexCount, int indexCount, int indexBytes, const void* indices) {
    if (primitiveType == 2)
        glDrawElements(GL_TRIANGLES, indexCount, IndexTypeOf(indexBytes), indices);
    else
        glDrawArrays(ModeOf(primitiveType), 0, vertexCount);
}
