#pragma once
// The renderer's three standard vertex layouts, which the primitive batches
// draw with. Acquired at renderer start-up; null before.

class VertexDeclaration;

// Position (3 floats at 0), colour 0 (4 normalised unsigned bytes at 12): 16 bytes.
extern VertexDeclaration* PositionColorDeclaration;
// As above plus texture coordinate 0 (2 floats at 16): 24 bytes.
extern VertexDeclaration* PositionColorUvDeclaration;
// Position (3 floats at 0), normal (3 floats at 12), texture coordinate 0 (2 floats at 24): 32 bytes.
extern VertexDeclaration* PositionNormalUvDeclaration;

// Acquires the three (a reference each).
void AcquireStandardDeclarations();
// Releases the three and sets them to null.
void ReleaseStandardDeclarations();
