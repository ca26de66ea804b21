#pragma once
// The GL draw call of a geometry whose sources are on the device.

// Primitive type 2 draws indexCount indices of indexBytes (1, 2 or 4) each
// from indices (a client pointer, or null for the bound index buffer);
// every other type draws vertexCount vertices in its mode.
void GLDrawPrimitives(int primitiveType, int vertexCount, int indexCount, int indexBytes, const void* indices);
