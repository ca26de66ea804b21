#pragma once
// An interned, reference-counted vertex layout. The render device holds a
// reference on the pending and the committed declaration.
//
// Declarations are shared: Acquire hands out the live declaration with the
// same element list, or makes a new one. Every live declaration is listed in
// VertexDeclarationList. A declaration never changes once made. Main thread
// only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/RefCounted.h"

// What a vertex element feeds; the shader attribute of each is "v" + name.
enum VertexUsage {
    kVertexUsagePosition = 0,
    kVertexUsageNormal = 1,
    kVertexUsageTangent = 2,
    kVertexUsageBitangent = 3,
    kVertexUsageTexCoord0 = 4,
    kVertexUsageTexCoord1 = 5,
    kVertexUsageColor0 = 6,
    kVertexUsageColor1 = 7,
    kVertexUsageIndices = 8,  // bone indices
    kVertexUsageWeights = 9,  // bone weights
};
constexpr int kVertexUsageCount = 10;

// Declaration type ids.
constexpr int kVertexTypePositionColorUv = 2;   // 24 bytes: position, colour bytes, uv
constexpr int kVertexTypePositionNormalUv = 3;  // 32 bytes: position, normal, uv
constexpr int kVertexTypeOther = 4;

struct VertexElement {
    int32_t usage;     // VertexUsage
    int32_t dataType;  // VertexDataType code
    int32_t componentCount;
    int32_t offset;  // bytes from the start of a vertex

    bool operator==(const VertexElement& other) const {
        return usage == other.usage && dataType == other.dataType && componentCount == other.componentCount &&
               offset == other.offset;
    }
};

class VertexDeclaration : public RefCounted {
public:
    // The live declaration with exactly these elements in this order (a
    // count below 1 matches the empty one), with a new reference; else a new
    // declaration. An invalid data type is fatal.
    static VertexDeclaration* Acquire(const VertexElement* elements, int count);
    // The first listed declaration of that type id, with a new reference.
    // Fatal "render: failed to find vertex delcaration for type %d" without one.
    static VertexDeclaration* FindByType(int typeId);
    // A new declaration with one reference, not looked up.
    static VertexDeclaration* Create(const VertexElement* elements, int count);
    // The layout of a repacked skin source for count packed 4-byte elements
    // (usage, data type, component count, offset as signed bytes): position,
    // then bone indices and weights when the source has indices. Shared like
    // Acquire.
    static VertexDeclaration* AcquireSkinSource(const uint8_t* packedElements, int count);

    // The empty declaration, listed.
    VertexDeclaration() : VertexDeclaration(nullptr, 0) {}
    VertexDeclaration(const VertexElement* elements, int count);
    // Takes the declaration off the list.
    ~VertexDeclaration() override;

    // The element of that usage, or null.
    const VertexElement* GetElement(int usage) const;
    bool HasUsage(int usage) const { return usage >= 0 && usage < kVertexUsageCount && usageIndex[usage] >= 0; }
    // TexCoord0 and TexCoord1 elements present (0-2).
    int GetTexCoordSetCount() const;
    // Color0 and Color1 elements present (0-2).
    int GetColorSetCount() const;
    // Component count of the bone index element, 0 without one.
    int GetBonesPerVertex() const;
    // The type id of this layout (kVertexType*).
    int DetectType() const;

    DynArray<VertexElement> elements;
    // Index of the element of each usage, -1 when none (a later element wins).
    int usageIndex[kVertexUsageCount];
    uint32_t usageMask;  // bit n: an element of usage n exists
    int typeId;
    int stride;  // bytes per vertex
};

// Every live declaration, in creation order except that a destroyed one's
// slot takes the last entry.
extern DynArray<VertexDeclaration*> VertexDeclarationList;
