/*
 * Walks the tables of a model file in memory and stops the program at the first offset, count or
 * index that leads outside its bounds. The header and version come first, then bones and
 * materials, whose counts are kept because meshes and parts are checked against them. Each mesh
 * leads to its parts, and each part to a vertex stream, an index stream and a bone list; the
 * vertex count found for the first limits the indices of the second. Nothing in the data is
 * changed, and returning normally is the only sign of success.
 */
#include "engine/render/ModelFileCheck.h"

#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/ModelFormat.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/VertexStreamRecord.h"

namespace {

bool ValidVertexDataType(int code) { return (code >= 1 && code <= 7) || code == 9; }
// The code must have been validated before: one that is not listed, such as 8, would come out as 4
// bytes.
int DataTypeBytes(int code) {
    if (code <= 2) return 1;
    if (code <= 4 || code == 9) return 2;
    return 4;
}

// The largest of count indices read at stride: eight running maxima, so
// that the scan is not one long chain of dependent compares.
template <typename Read>
uint32_t LargestIndex(const uint8_t* p, uint32_t count, size_t stride, Read read) {
    uint32_t lanes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    size_t i = 0;
    // With 19 indices this takes two rounds of eight, and the loop after it puts the last three
    // into lane 0. No indices at all give 0, which the caller has to tell apart from a real index
    // 0.
    for (; i + 8 <= count; i += 8)
        for (size_t k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], read(p + (i + k) * stride));
    for (; i < count; ++i) lanes[0] = std::max(lanes[0], read(p + i * stride));
    uint32_t largest = 0;
    for (uint32_t lane : lanes) largest = std::max(largest, lane);
    return largest;
}

// Holds the data block and what early checks learn for later ones. Offsets are counted from
// m_base, also those inside material records. One object serves one Check.
class ModelChecker {
public:
    ModelChecker(const uint8_t* base, size_t size, const char* name, uint32_t defaultFlags)
        : m_base(base), m_size(size), m_name(name), m_defaultFlags(defaultFlags), m_bytes(base, size) {}

    void Check(const uint8_t* record);

private:
    [[noreturn]] void Fail(const ReadResult& result) const { FailBadFile("ModelResource", m_name, result); }
    [[noreturn]] void Bad(const char* what) const { Fail(ReadResult::Bad(what)); }
    // The arguments are 64 bits wide so that sums and products of 32-bit file values do not wrap
    // before they are tested.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    void Need(uint64_t offset, uint64_t count, uint64_t recordSize, const char* what) const {
        if (!Fits(offset, count, recordSize)) Bad(what);
    }
    // Record i of the table at offset, checked by the caller.
    ByteReader Entry(size_t offset, size_t i, size_t recordSize) const {
        // No test is made against the table's own length, so Need must have passed for the whole
        // table first.
        return m_bytes.Record(offset + i * recordSize, recordSize);
    }
    // A signed count: a negative one is as bad as one above limit.
    uint32_t Count(int32_t count, int64_t limit, const char* negative, const char* tooMany) const {
        // With a limit of INT32_MAX the second test cannot fire and only negative counts are
        // refused.
        if (count < 0) Bad(negative);
        if (count > limit) Bad(tooMany);
        return static_cast<uint32_t>(count);
    }

    void CheckMaterials(uint32_t materials, int32_t count);
    void CheckMesh(ByteReader record);
    void CheckPart(size_t part, ByteReader record, bool castsShadows);
    // Returns the vertex count of the stream.
    uint32_t CheckVertexStream(size_t stream, bool castsShadows);
    void CheckIndexStream(ByteReader stream, uint32_t vertexCount);
    void CheckSilhouette(uint32_t offset);
    void CheckBones(uint32_t offset);

    const uint8_t* m_base;
    size_t m_size;
    const char* m_name;
    uint32_t m_defaultFlags;
    ByteReader m_bytes;
    // Set by CheckMaterials together with m_materials; CheckMesh depends on both.
    uint32_t m_materialCount = 0;
    size_t m_materials = 0;
    // -1 without a bone table.
    int64_t m_boneCount = -1;
};

void ModelChecker::Check(const uint8_t* record) {
    // The header may lie anywhere in the data. The subtraction is made only once record is known
    // not to be below m_base, as a negative difference would turn into a huge size.
    if (record < m_base || static_cast<size_t>(record - m_base) > m_size) Bad("header outside the data");
    ByteReader header = m_bytes.Record(static_cast<size_t>(record - m_base), kModelHeaderSize);
    header.Name("header outside the data");
    header.Seek(kModelVersionAt);
    uint32_t version = header.U32();
    // Asked before the version is compared, so that a header cut short is reported as such and not
    // as a version mismatch.
    if (header.Failed()) Fail(header.Result());
    if (version != kModelFileVersion) Fail(ReadResult::VersionMismatch(version, kModelFileVersion));
    header.Seek(kModelMeshesAt);
    uint32_t meshes = header.U32();
    int32_t storedMeshCount = header.I32();
    uint32_t materials = header.U32();
    int32_t materialCount = header.I32();
    uint32_t silhouette = header.U32();
    header.Seek(kModelBonesAt);
    uint32_t bones = header.U32();
    // The loader reads the rest of the header.
    header.Seek(kModelHeaderSize);
    if (header.Failed()) Fail(header.Result());

    // Bones first: parts check their bone indices against them.
    CheckBones(bones);
    CheckMaterials(materials, materialCount);

    // ModelCuller keeps its visible meshes in an array of kModelMaxMeshes bits, so a mesh beyond
    // the limit would have no bit.
    uint32_t meshCount = Count(storedMeshCount, kModelMaxMeshes, "negative mesh count", "more than 512 meshes");
    Need(meshes, meshCount, kModelMeshRecordSize, "mesh records outside the data");
    for (uint32_t i = 0; i < meshCount; ++i) CheckMesh(Entry(meshes, i, kModelMeshRecordSize));

    // Offset 0 means that the model has no silhouette.
    if (silhouette != 0) CheckSilhouette(silhouette);
}

void ModelChecker::CheckMaterials(uint32_t materials, int32_t count) {
    m_materialCount = Count(count, INT32_MAX, "negative material count", "");
    Need(materials, m_materialCount, kMaterialRecordSize, "material records outside the data");
    // Kept only after the table has passed, so CheckMesh can compute record addresses from it.
    m_materials = materials;
    for (uint32_t i = 0; i < m_materialCount; ++i) {
        MaterialRecordData data;
        // The decoded fields are dropped; the call is made for its checks of names and tables. The
        // whole file serves as the blob.
        ReadMaterialRecord(m_base + materials + size_t{i} * kMaterialRecordSize, m_base, m_size, m_name, &data);
    }
}

void ModelChecker::CheckMesh(ByteReader record) {
    record.Seek(kMeshPartsAt);
    uint32_t parts = record.U32();
    int32_t storedPartCount = record.I32();
    int32_t material = record.I32();
    uint32_t flags = m_defaultFlags;
    // Index -1 stands for a mesh without a material of its own, for which the default flags apply.
    // Other negative values are refused, as is index 3 when there are 3 materials.
    if (material != -1) {
        if (material < 0 || static_cast<uint32_t>(material) >= m_materialCount) Bad("material index out of range");
        MaterialRecordData data;
        // Reads the record again for its flags instead of keeping a list from CheckMaterials, so
        // the checker allocates nothing for materials.
        ReadMaterialRecord(m_base + m_materials + size_t(material) * kMaterialRecordSize, m_base, m_size, m_name,
                           &data);
        flags = data.flags;
    }
    // Decides whether the vertex data must also satisfy the reads made for the shadow copy.
    bool castsShadows = (flags & kMaterialCastsShadows) != 0;
    uint32_t partCount = Count(storedPartCount, INT32_MAX, "negative part count", "");
    Need(parts, partCount, kModelPartRecordSize, "part records outside the data");
    for (uint32_t i = 0; i < partCount; ++i) {
        // Passed on as an offset into the file, because the vertex stream record sits at the very
        // start of the part record.
        size_t part = parts + size_t{i} * kModelPartRecordSize;
        CheckPart(part, m_bytes.Record(part, kModelPartRecordSize), castsShadows);
    }
}

void ModelChecker::CheckPart(size_t part, ByteReader record, bool castsShadows) {
    // Has to come before the index stream, whose values are compared with this vertex count.
    uint32_t vertexCount = CheckVertexStream(part, castsShadows);
    CheckIndexStream(record.Record(kPartIndexStreamAt, kIndexStreamRecordSize), vertexCount);

    record.Seek(kPartBoneIndicesAt);
    uint32_t list = record.U32();
    int32_t storedCount = record.I32();
    // PartPalette has kModelMaxPartBones matrices, so a longer list would not fit it.
    uint32_t count =
        Count(storedCount, kModelMaxPartBones, "negative bone index count", "more than 48 bone indices in a part");
    Need(list, count, 2, "bone index list outside the data");
    // Without a bone table the limit falls back to kModelMaxBones, the size of ModelPalette, which
    // still keeps the indices inside that array.
    int64_t limit = m_boneCount >= 0 ? m_boneCount : kModelMaxBones;
    ByteReader indices = m_bytes.Record(list, size_t{count} * 2);
    for (uint32_t i = 0; i < count; ++i)
        if (indices.U16() >= limit) Bad("bone index out of range");
}

uint32_t ModelChecker::CheckVertexStream(size_t stream, bool castsShadows) {
    // Reads straight from memory without a size; CheckMesh has already made sure that the part
    // record lies in the data.
    VertexStreamFields fields = ReadVertexStreamRecord(m_base + stream, m_name);
    int64_t stride = 0;
    for (int i = 0; i < fields.elementCount; ++i) {
        const VertexElement& element = fields.elements[i];
        if (!ValidVertexDataType(element.dataType)) FatalError("VertexBuffer: invalid data type %d", element.dataType);
        int bytes = DataTypeBytes(element.dataType) * element.componentCount;
        // An element narrower than 4 bytes counts as 4: three single bytes at offset 12 end at 16.
        // Wider ones are not rounded, so three 2-byte values at offset 0 end at 6.
        int64_t end = int64_t{element.offset} + (bytes < 4 ? 4 : bytes);
        // The stride is the furthest end of any element, so the elements may be stored in any
        // order.
        if (end > stride) stride = end;
    }
    Need(fields.dataOffset, fields.vertexCount, static_cast<uint64_t>(stride), "vertex data outside the data");
    // With no elements the stride is 0 and the data takes no room, so the offset gets a test of
    // its own; one equal to the size passes.
    if (stride == 0 && fields.dataOffset > m_size) Bad("vertex data outside the data");

    if (castsShadows) {
        // The shadow copy reads position, bone indices and weights at the
        // record's own stride.
        const int usages[3] = {kVertexUsagePosition, kVertexUsageIndices, kVertexUsageWeights};
        // The order of usages matters. A missing position is fatal, while missing bone indices end
        // the loop, so weights are not looked at without them.
        for (int usage : usages) {
            const VertexElement* found = nullptr;
            for (int i = 0; i < fields.elementCount && found == nullptr; ++i)
                if (fields.elements[i].usage == usage) found = &fields.elements[i];
            if (found == nullptr) {
                if (usage == kVertexUsagePosition) FatalError("VertexBuffer: skin source without a position element");
                break;
            }
            // Without vertices there is no last one, and vertexCount - 1 below would wrap around.
            if (fields.vertexCount == 0) continue;
            // Rounds the element up to a multiple of 4: 3 bytes become 4, 6 become 8 and 12 stay
            // 12.
            uint64_t bytes = (uint64_t(DataTypeBytes(found->dataType)) * found->componentCount + 3) & ~uint64_t{3};
            // Start of this element in the last vertex; testing that one covers those before it.
            // Data at 1000, an element at 12, 10 vertices and a stride of 32 give 1000 + 12 + 9 *
            // 32 = 1300.
            uint64_t last = uint64_t{fields.dataOffset} + uint64_t(found->offset) +
                            uint64_t{fields.vertexCount - 1} * fields.sourceStride;
            Need(last, 1, bytes, "vertex data outside the data");
        }
    }
    return fields.vertexCount;
}

void ModelChecker::CheckIndexStream(ByteReader stream, uint32_t vertexCount) {
    uint32_t offset = stream.U32();
    uint32_t count = stream.U32();
    stream.Skip(8);
    int dataType = stream.I32();
    // Code 9, which vertex elements may use, is refused for indices.
    if (dataType < 1 || dataType > 7) FatalError("VertexBuffer: invalid data type %d", dataType);
    // Keeps the count within the range of a signed 32-bit integer.
    if (count > 0x7fffffffu) Bad("index count out of range");
    int bytes = DataTypeBytes(dataType);
    Need(offset, count, static_cast<uint64_t>(bytes), "index data outside the data");
    const uint8_t* p = m_base + offset;
    // The reader is chosen by width alone and the values are taken as unsigned, so an index with
    // its top bit set counts as a large one.
    uint32_t largest;
    if (bytes == 1)
        largest = LargestIndex(p, count, 1, [](const uint8_t* q) -> uint32_t { return *q; });
    else if (bytes == 2)
        largest = LargestIndex(p, count, 2, [](const uint8_t* q) -> uint32_t { return ReadLE16(q); });
    else
        largest = LargestIndex(p, count, static_cast<size_t>(bytes), ReadLE32);
    // The count is tested because an empty stream also yields 0, which would fail for a part with
    // no vertices.
    if (count > 0 && largest >= vertexCount) Bad("vertex index out of range");
}

void ModelChecker::CheckSilhouette(uint32_t offset) {
    Need(offset, 1, kModelSilhouetteRecordSize, "silhouette outside the data");
    ByteReader record = m_bytes.Record(offset, kModelSilhouetteRecordSize);
    record.Seek(kSilhouettePositionOffsetAt);
    // Read as a signed byte, so a stored 200 becomes -56 and is refused below with the other
    // negative offsets.
    int positionAt = record.I8();
    record.Seek(kSilhouetteNormalOffsetAt);
    int normalAt = record.I8();
    record.Seek(kSilhouetteVerticesAt);
    uint32_t vertices = record.U32();
    int32_t vertexCount = record.I32();
    uint32_t stride = record.U32();
    record.Seek(kSilhouetteTrianglesAt);
    uint32_t triangles = record.U32();
    record.Seek(kSilhouetteFaceNormalsAt);
    uint32_t normals = record.U32();
    int32_t triangleCount = record.I32();
    record.Seek(kSilhouetteEdgesAt);
    uint32_t edges = record.U32();
    int32_t edgeCount = record.I32();
    // Must come before the casts to unsigned below, where -1 would turn into 4294967295.
    if (vertexCount < 0 || triangleCount < 0 || edgeCount < 0) Bad("negative silhouette count");
    if (positionAt < 0 || normalAt < 0) Bad("silhouette element offset out of range");
    // With no stride any count of vertices fits in the data, and each is allocated.
    if (vertexCount > 1 && stride == 0) Bad("silhouette vertex stride 0");
    if (vertexCount > 0) {
        // Only the last vertex needs testing, as the others start no later. Vertices at 100, a
        // count of 5 and a stride of 24 put it at 196; with the position at 12, bytes 208 to 219
        // must exist.
        uint64_t last = uint64_t{vertices} + uint64_t(vertexCount - 1) * stride;
        Need(last + uint64_t(positionAt), 1, 12, "silhouette vertices outside the data");
        Need(last + uint64_t(normalAt), 1, 12, "silhouette vertices outside the data");
    }
    Need(normals, uint32_t(triangleCount), 12, "silhouette face normals outside the data");
    // Computed in 64 bits, as three times a large triangle count no longer fits in 32.
    uint64_t indexCount = uint64_t(triangleCount) * 3;
    Need(triangles, indexCount, 2, "silhouette triangles outside the data");
    // The indices are read as unsigned, so the comparison with vertexCount is the only one they
    // need.
    ByteReader indices = m_bytes.Record(triangles, static_cast<size_t>(indexCount) * 2);
    for (uint64_t i = 0; i < indexCount; ++i)
        if (indices.U16() >= vertexCount) Bad("silhouette vertex index out of range");
    Need(edges, uint32_t(edgeCount), kModelEdgeSize, "silhouette edges outside the data");
    for (int32_t i = 0; i < edgeCount; ++i) {
        ByteReader edge = Entry(edges, size_t(i), kModelEdgeSize);
        int a = edge.I16();
        int b = edge.I16();
        int t0 = edge.I16();
        int t1 = edge.I16();
        // Edge numbers are signed 16-bit values, so both ends are tested against 0 as well as
        // against the vertex count.
        if (a < 0 || a >= vertexCount || b < 0 || b >= vertexCount) Bad("silhouette edge vertex out of range");
        // Unlike the vertices, triangle numbers are tested only from above. A negative one passes,
        // so code that indexes with it must look at the sign first.
        if (t0 >= triangleCount || t1 >= triangleCount) Bad("silhouette edge triangle out of range");
    }
}

// Without a table m_boneCount stays -1, which is not the same as a table of 0 bones: with that,
// any bone index in a part is out of range.
void ModelChecker::CheckBones(uint32_t offset) {
    if (offset == 0) return;
    Need(offset, 1, kModelBoneTableSize, "bone table outside the data");
    ByteReader table = m_bytes.Record(offset, kModelBoneTableSize);
    // The offset is stored before the count, so these two reads must stay in this order.
    uint32_t bones = table.U32();
    uint32_t count = Count(table.I32(), kModelMaxBones, "negative bone count", "more than 512 bones");
    Need(bones, count, kModelBoneRecordSize, "bone records outside the data");
    m_boneCount = count;
}

}  // namespace

// The record pointer must lead into the block at base. The checker is a temporary, so nothing
// carries over from one model to the next.
void CheckModelData(const uint8_t* record, const uint8_t* base, size_t size, const char* name,
                    uint32_t defaultMaterialFlags) {
    ModelChecker(base, size, name, defaultMaterialFlags).Check(record);
}
