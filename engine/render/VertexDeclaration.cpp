/*
 * Interns vertex layouts: Acquire compares an element list with the live declarations and shares a
 * match, while the constructor of a new one derives the usage table, mask, stride and type id and
 * then lists it. The list holds plain pointers without references, so the destructor has to take
 * its entry out or later searches would touch freed memory. Lookups by usage go through
 * usageIndex, which holds positions in elements.
 */
#include "engine/render/VertexDeclaration.h"

#include "engine/platform/os/FatalError.h"
#include "engine/render/VertexDataType.h"

DynArray<VertexDeclaration*> VertexDeclarationList;

namespace {

bool Matches(const VertexDeclaration& declaration, const VertexElement* elements, int count) {
    // Settled before the loop, so elements may be null when the count is 0 or negative.
    if (count < 1) return declaration.elements.IsEmpty();
    if (declaration.elements.Num() != count) return false;
    for (int i = 0; i < count; ++i)
        if (!(declaration.elements[i] == elements[i])) return false;
    return true;
}

bool HasElement(const VertexDeclaration& declaration, int usage, int dataType, int offset) {
    const VertexElement* element = declaration.GetElement(usage);
    return element != nullptr && element->dataType == dataType && element->offset == offset;
}

}  // namespace

VertexDeclaration* VertexDeclaration::Acquire(const VertexElement* elements, int count) {
    for (VertexDeclaration* declaration : VertexDeclarationList) {
        if (Matches(*declaration, elements, count)) {
            declaration->AddRef();
            return declaration;
        }
    }
    return Create(elements, count);
}

VertexDeclaration* VertexDeclaration::FindByType(int typeId) {
    for (VertexDeclaration* declaration : VertexDeclarationList) {
        if (declaration->typeId == typeId) {
            declaration->AddRef();
            return declaration;
        }
    }
    FatalError("render: failed to find vertex delcaration for type %d", typeId);
}

VertexDeclaration* VertexDeclaration::Create(const VertexElement* elements, int count) {
    return new VertexDeclaration(elements, count);
}

VertexDeclaration::VertexDeclaration(const VertexElement* list, int count) : usageMask(0), typeId(0), stride(0) {
    // -1 marks a missing usage, since 0 is a valid element position.
    for (int& index : usageIndex) index = -1;
    if (count > 0) elements.Reserve(count);
    for (int i = 0; i < count; ++i) {
        const VertexElement& element = list[i];
        // A usage outside the known ones would index past the table.
        if (element.usage < 0 || element.usage >= kVertexUsageCount)
            FatalError("VertexBuffer: invalid vertex usage %d", element.usage);
        elements.Append(element);
        usageIndex[element.usage] = i;
        usageMask |= 1u << element.usage;
        // An element takes at least 4 bytes, so two unsigned bytes at offset 12 end at 16, not 14.
        // The stride is the furthest end: three floats at 0, three at 12 and two at 24 raise it to
        // 12, 24 and 32.
        int size = VertexDataTypeSize(element.dataType) * element.componentCount;
        if (size < 4) size = 4;
        if (element.offset + size > stride) stride = element.offset + size;
    }
    // DetectType reads the stride and the usage table, so it has to wait until the loop has filled
    // both.
    typeId = DetectType();
    VertexDeclarationList.Append(this);
}

VertexDeclaration::~VertexDeclaration() {
    DynArray<VertexDeclaration*>& list = VertexDeclarationList;
    int index = list.FindIndex(this);
    if (index < 0) return;
    int last = list.Num() - 1;
    // The last entry fills the gap, so nothing shifts; if this is the last entry, it is copied
    // onto itself.
    list[index] = list[last];
    list.RemoveIndex(last);
}

const VertexElement* VertexDeclaration::GetElement(int usage) const {
    // HasUsage also rejects a usage outside the table, which keeps the lookup below in range.
    if (!HasUsage(usage)) return nullptr;
    return &elements[usageIndex[usage]];
}

int VertexDeclaration::GetTexCoordSetCount() const {
    return HasUsage(kVertexUsageTexCoord0) + HasUsage(kVertexUsageTexCoord1);
}

int VertexDeclaration::GetColorSetCount() const { return HasUsage(kVertexUsageColor0) + HasUsage(kVertexUsageColor1); }

int VertexDeclaration::GetBonesPerVertex() const {
    const VertexElement* indices = GetElement(kVertexUsageIndices);
    return indices != nullptr ? indices->componentCount : 0;
}

int VertexDeclaration::DetectType() const {
    const int kFloat = 7;
    const int kUnsignedByte = 2;
    // The stride must match exactly, so a layout with these three elements and one more at offset
    // 32 is kVertexTypeOther.
    if (stride == 32 && HasElement(*this, kVertexUsagePosition, kFloat, 0) &&
        HasElement(*this, kVertexUsageNormal, kFloat, 12) && HasElement(*this, kVertexUsageTexCoord0, kFloat, 24))
        return kVertexTypePositionNormalUv;
    if (stride == 24 && HasElement(*this, kVertexUsagePosition, kFloat, 0) &&
        HasElement(*this, kVertexUsageColor0, kUnsignedByte, 12) &&
        HasElement(*this, kVertexUsageTexCoord0, kFloat, 16))
        return kVertexTypePositionColorUv;
    return kVertexTypeOther;
}
