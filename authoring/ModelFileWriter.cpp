/*
 * Lays out a model def as one block of bytes in a single forward pass. ModelWriter checks the def,
 * writes a mostly zero header, then appends materials, meshes with their parts, bones and
 * silhouette, patching each block's offset into the header or record that refers to it once the
 * block's place is known. All steps share one growing buffer, so their order decides the layout.
 * Two kinds of position occur and must not be mixed: patches take positions in the buffer, while
 * stored offsets count from a base that may lie further back.
 */
#include "authoring/ModelFileWriter.h"

#include <cstring>

#include "authoring/ByteWriter.h"

namespace {

// Ends with pointF, three floats from byte 100, hence 112.
constexpr size_t kHeaderSize = 112;
// The first 124 bytes of a material blob are its record; everything after them is tables.
constexpr size_t kMaterialRecordBytes = 124;
// The bone index count at byte 132 is the last field. The size must stay a multiple of 4, because
// WritePart copies the record word by word.
constexpr size_t kPartRecordBytes = 136;

void Floats(ByteWriter& w, const float* values, int count) {
    for (int i = 0; i < count; ++i) w.F32(values[i]);
}

// Reads little-endian, starting at the highest byte: 10 02 00 00 gives 0x210. The cast to uint8_t
// keeps a byte of 0x80 or more from being sign-extended over the bits already gathered.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Good for one Build, since the header padding is measured from the start of an empty buffer. It
// keeps a reference to the def, which must outlive it.
class ModelWriter {
public:
    ModelWriter(const ModelFileDef& def, size_t position) : m_def(def), m_position(position) {}
    bool Build(std::string* bytes, std::string* error);

private:
    // The value to store as an offset, never a place to patch. With m_position 1000 and 112 bytes
    // written it gives 1112, though the same spot is 112 to PatchU32.
    uint32_t Here() const { return static_cast<uint32_t>(m_position + m_w.Position()); }
    bool Fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }
    void WriteMaterials(size_t header);
    void WritePart(size_t record, const ModelPartDef& part);
    void WriteBones(size_t header);
    void WriteSilhouette(size_t header);

    const ModelFileDef& m_def;
    size_t m_position;
    ByteWriter m_w;
};

bool ModelWriter::Build(std::string* bytes, std::string* error) {
    if (m_def.name.size() > 31) return Fail(error, "model name longer than 31 characters");
    for (const ModelMeshDef& mesh : m_def.meshes) {
        // -1 passes as "no material of its own"; with two materials the accepted values are -1, 0
        // and 1.
        if (mesh.material < -1 || mesh.material >= static_cast<int>(m_def.materials.size()))
            return Fail(error, "mesh material index out of range");
        for (const ModelPartDef& part : mesh.parts) {
            if (part.elements.size() > 8) return Fail(error, "more than 8 vertex elements");
            if (part.vertexData.size() != static_cast<size_t>(part.vertexCount) * static_cast<size_t>(part.stride))
                return Fail(error, "vertex data size does not match count and stride");
        }
    }
    // Both vectors hold three entries per triangle, so equal sizes suffice: two triangles mean 6
    // indices and 6 floats.
    if (m_def.hasSilhouette && (m_def.silhouette.triangles.size() % 3 != 0 ||
                                m_def.silhouette.faceNormals.size() != m_def.silhouette.triangles.size()))
        return Fail(error, "three indices and one face normal (three floats) per triangle");

    size_t header = m_w.Position();
    m_w.U32(0);
    m_w.U32(m_def.version);
    m_w.U32(0);
    m_w.Name(m_def.name, 32);
    // Fields that no later step patches stay 0. That is how a model without a skeleton or
    // silhouette shows it: its offset at 68 or 60 remains 0.
    m_w.Zeros(kHeaderSize - m_w.Position());
    WriteMaterials(header);

    // Mesh records, then each mesh's part records and their data.
    m_w.Align(4);
    uint32_t meshes = Here();
    m_w.PatchU32(header + 44, meshes);
    m_w.PatchU32(header + 48, static_cast<uint32_t>(m_def.meshes.size()));
    // Mesh records must lie side by side, so their part offsets at byte 32 wait until all of them
    // are written.
    std::vector<size_t> meshRecords;
    for (const ModelMeshDef& mesh : m_def.meshes) {
        meshRecords.push_back(m_w.Position());
        m_w.Zeros(32);
        m_w.U32(0);
        m_w.U32(static_cast<uint32_t>(mesh.parts.size()));
        m_w.I32(mesh.material);
        Floats(m_w, mesh.bounds, 4);
    }
    for (size_t i = 0; i < m_def.meshes.size(); ++i) {
        const ModelMeshDef& mesh = m_def.meshes[i];
        m_w.PatchU32(meshRecords[i] + 32, Here());
        // Reserves the mesh's part records as one run before any part data. Two parts take 272
        // bytes, and the first part's vertices come after both records.
        std::vector<size_t> parts;
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            parts.push_back(m_w.Position());
            m_w.Zeros(kPartRecordBytes);
        }
        for (size_t p = 0; p < mesh.parts.size(); ++p) WritePart(parts[p], mesh.parts[p]);
    }
    WriteBones(header);
    WriteSilhouette(header);

    // The bounds and points fall inside header bytes already written, so they are set in a copy of
    // the finished output, at buffer positions: 72 to 87, 88 to 99 and 100 to 111.
    std::string out = m_w.Data();
    auto putFloats = [&](size_t at, const float* values, int count) {
        for (int i = 0; i < count; ++i) std::memcpy(&out[at + 4 * i], &values[i], 4);
    };
    putFloats(header + 72, m_def.bounds, 4);
    putFloats(header + 88, m_def.pointE, 3);
    putFloats(header + 100, m_def.pointF, 3);
    *bytes = out;
    return true;
}

// Each blob is built as if its record stood at 0 with the tables right behind it at 124. Moving
// the tables away from the record therefore means rebasing the two table offsets the record holds.
void ModelWriter::WriteMaterials(size_t header) {
    m_w.PatchU32(header + 52, Here());
    m_w.PatchU32(header + 56, static_cast<uint32_t>(m_def.materials.size()));
    // The records lie side by side; each one's tables follow all of them.
    std::vector<std::string> blobs;
    std::vector<size_t> records;
    for (const MaterialRecordDef& material : m_def.materials) {
        blobs.push_back(BuildMaterialBlob(material));
        records.push_back(m_w.Position());
        m_w.Bytes(blobs.back().data(), kMaterialRecordBytes);
    }
    for (size_t i = 0; i < blobs.size(); ++i) {
        uint32_t tables = Here();
        const std::string& blob = blobs[i];
        m_w.Bytes(blob.data() + kMaterialRecordBytes, blob.size() - kMaterialRecordBytes);
        // For two materials in a file of its own the records end at 112 + 248 = 360, so the first
        // shift is 236 and a blob offset of 124 becomes 360.
        uint32_t shift = tables - static_cast<uint32_t>(kMaterialRecordBytes);
        m_w.PatchU32(records[i] + 108, ReadU32(blob, 108) + shift);
        m_w.PatchU32(records[i] + 116, ReadU32(blob, 116) + shift);
    }
}

// Appends the part's data to the buffer while collecting the record's fields in r, then copies r
// over the space Build reserved at record.
void ModelWriter::WritePart(size_t record, const ModelPartDef& part) {
    std::string r(kPartRecordBytes, '\0');
    // Four bytes per element, so eight fill bytes 0 to 31. A ninth would run into the count at 32,
    // which is why Build refuses it.
    for (size_t e = 0; e < part.elements.size(); ++e) {
        const ModelVertexElementDef& element = part.elements[e];
        r[4 * e + 0] = static_cast<char>(static_cast<int8_t>(element.usage));
        r[4 * e + 1] = static_cast<char>(static_cast<int8_t>(element.dataType));
        r[4 * e + 2] = static_cast<char>(static_cast<int8_t>(element.componentCount));
        r[4 * e + 3] = static_cast<char>(static_cast<int8_t>(element.offset));
    }
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    };
    auto putFloat = [&](size_t at, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        put32(at, bits);
    };
    put32(32, static_cast<uint32_t>(part.elements.size()));
    m_w.Align(4);
    // Here() has to be read after Align and before Bytes, or the offset would miss the first byte
    // of the data. The index and bone index blocks below follow the same order.
    put32(36, Here());
    m_w.Bytes(part.vertexData);
    put32(40, static_cast<uint32_t>(part.vertexCount));
    put32(44, static_cast<uint32_t>(part.stride));
    r[49] = static_cast<char>(part.streamFlags);
    putFloat(52, part.positionScale);
    putFloat(56, part.texCoordScale);
    m_w.Align(4);
    put32(64, Here());
    m_w.Bytes(part.indexData);
    put32(68, static_cast<uint32_t>(part.indexCount));
    put32(80, static_cast<uint32_t>(part.indexDataType));
    for (int i = 0; i < 4; ++i) putFloat(84 + 4 * i, part.bounds[i]);
    for (int i = 0; i < 3; ++i) putFloat(100 + 4 * i, part.pointA[i]);
    for (int i = 0; i < 3; ++i) putFloat(112 + 4 * i, part.pointB[i]);
    m_w.Align(4);
    put32(128, Here());
    m_w.Bytes(PackU16(part.boneIndices));
    put32(132, static_cast<uint32_t>(part.boneIndices.size()));

    // Both sides work in whole words, so the single-byte element fields are carried over along
    // with the rest in 34 patches.
    for (size_t i = 0; i < kPartRecordBytes; i += 4) m_w.PatchU32(record + i, ReadU32(r, i));
}

// The header points to a small table of offset and count, and the bones follow it directly. An
// empty skeleton still gets this table with count 0, which keeps it distinct from having none.
void ModelWriter::WriteBones(size_t header) {
    if (!m_def.hasSkeleton) return;
    m_w.Align(4);
    m_w.PatchU32(header + 68, Here());
    size_t table = m_w.ReserveU32();
    m_w.U32(static_cast<uint32_t>(m_def.bones.size()));
    m_w.PatchU32(table, Here());
    for (const ModelBoneDef& bone : m_def.bones) {
        Floats(m_w, bone.bind, 10);
        Floats(m_w, bone.bounds, 4);
        Floats(m_w, bone.pointC, 3);
        Floats(m_w, bone.pointD, 3);
        // One bit per mesh, 16 words of 32 bits. Mesh 37 sets bit 5 of word 1; indices outside 0
        // to 511 are skipped and duplicates change nothing.
        uint32_t mask[16] = {};
        for (int mesh : bone.meshes)
            if (mesh >= 0 && mesh < 512) mask[mesh / 32] |= 1u << (mesh % 32);
        for (uint32_t word : mask) m_w.U32(word);
    }
}

void ModelWriter::WriteSilhouette(size_t header) {
    if (!m_def.hasSilhouette) return;
    const ModelSilhouetteDef& s = m_def.silhouette;
    m_w.Align(4);
    m_w.PatchU32(header + 60, Here());
    size_t record = m_w.Position();
    m_w.Zeros(3);
    // The two offsets sit in bytes 3 and 7 as signed bytes; the zeros after them complete the
    // 92-byte record.
    m_w.U8(static_cast<uint8_t>(static_cast<int8_t>(s.positionOffset)));
    m_w.Zeros(3);
    m_w.U8(static_cast<uint8_t>(static_cast<int8_t>(s.normalOffset)));
    m_w.Zeros(92 - 8);
    m_w.PatchU32(record + 36, Here());
    m_w.Bytes(s.vertexData);
    m_w.PatchU32(record + 40, static_cast<uint32_t>(s.vertexCount));
    m_w.PatchU32(record + 44, static_cast<uint32_t>(s.stride));
    m_w.Align(4);
    m_w.PatchU32(record + 64, Here());
    m_w.Bytes(PackU16(s.triangles));
    // A count of 0 or more is stored as given, even if it differs from the triangles. With -1, 12
    // triangles store 36.
    m_w.PatchU32(record + 68, static_cast<uint32_t>(s.indexCount >= 0 ? s.indexCount : int(s.triangles.size())));
    m_w.Align(4);
    m_w.PatchU32(record + 72, Here());
    m_w.Bytes(PackFloats(s.faceNormals));
    m_w.PatchU32(record + 76, static_cast<uint32_t>(s.triangles.size() / 3));
    // No Align is needed here, as the floats before it end on a multiple of 4.
    m_w.PatchU32(record + 84, Here());
    // A secondTriangle of -1 is stored as 0xFFFF, which reads back as -1 from a signed 16-bit
    // field.
    for (const ModelEdgeDef& edge : s.edges) {
        m_w.U16(static_cast<uint16_t>(edge.a));
        m_w.U16(static_cast<uint16_t>(edge.b));
        m_w.U16(static_cast<uint16_t>(edge.firstTriangle));
        m_w.U16(static_cast<uint16_t>(edge.secondTriangle));
    }
    m_w.PatchU32(record + 88, static_cast<uint32_t>(s.edges.size()));
}

}  // namespace

std::string PackFloats(const std::vector<float>& values) {
    ByteWriter w;
    for (float v : values) w.F32(v);
    return w.Data();
}

std::string PackU16(const std::vector<uint16_t>& values) {
    ByteWriter w;
    for (uint16_t v : values) w.U16(v);
    return w.Data();
}

// Alignment is counted within the buffer, so stored offsets are multiples of 4 only if position is
// one too.
bool BuildModelData(const ModelFileDef& model, size_t position, std::string* bytes, std::string* error) {
    return ModelWriter(model, position).Build(bytes, error);
}

bool BuildModelFile(const ModelFileDef& model, std::string* bytes, std::string* error) {
    return BuildModelData(model, 0, bytes, error);
}

// The path is not touched until the whole model has been built, so a rejected def leaves an
// existing file as it was.
bool WriteModelFile(const std::string& path, const ModelFileDef& model, std::string* error) {
    std::string bytes;
    if (!BuildModelFile(model, &bytes, error)) return false;
    ByteWriter w;
    w.Bytes(bytes);
    if (!w.WriteTo(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
