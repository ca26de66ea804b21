/*
 * Describes three fixed vertex layouts and holds a shared declaration for each.
 * AcquireStandardDeclarations must run before the pointers are used, and
 * ReleaseStandardDeclarations gives the references back.
 */
#include "engine/render/StandardDeclarations.h"

#include "engine/render/VertexDeclaration.h"

VertexDeclaration* PositionColorDeclaration = nullptr;
VertexDeclaration* PositionColorUvDeclaration = nullptr;
VertexDeclaration* PositionNormalUvDeclaration = nullptr;

namespace {

constexpr int kFloat = 7;
constexpr int kUnsignedByte = 2;

// Each row gives usage, data type, component count and byte offset. The colour starts at 12
// because three 4-byte floats come before it.
const VertexElement kPositionColor[] = {
    {kVertexUsagePosition, kFloat, 3, 0},
    {kVertexUsageColor0, kUnsignedByte, 4, 12},
};
const VertexElement kPositionColorUv[] = {
    {kVertexUsagePosition, kFloat, 3, 0},
    {kVertexUsageColor0, kUnsignedByte, 4, 12},
    {kVertexUsageTexCoord0, kFloat, 2, 16},
};
const VertexElement kPositionNormalUv[] = {
    {kVertexUsagePosition, kFloat, 3, 0},
    {kVertexUsageNormal, kFloat, 3, 12},
    {kVertexUsageTexCoord0, kFloat, 2, 24},
};

// Takes the pointer by reference so the global itself becomes null, which makes a second release
// do nothing.
void ReleaseAndClear(VertexDeclaration*& declaration) {
    if (declaration == nullptr) return;
    declaration->Release();
    declaration = nullptr;
}

}  // namespace

void AcquireStandardDeclarations() {
    // The counts must match the lengths of the arrays above.
    PositionColorDeclaration = VertexDeclaration::Acquire(kPositionColor, 2);
    PositionColorUvDeclaration = VertexDeclaration::Acquire(kPositionColorUv, 3);
    PositionNormalUvDeclaration = VertexDeclaration::Acquire(kPositionNormalUv, 3);
}

void ReleaseStandardDeclarations() {
    ReleaseAndClear(PositionColorDeclaration);
    ReleaseAndClear(PositionColorUvDeclaration);
    ReleaseAndClear(PositionNormalUvDeclaration);
}
