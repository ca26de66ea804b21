/*
 * Turns model data into the shared resource that instances draw from. Loading checks the whole
 * data once, then builds materials, meshes with their parts, the silhouette and the bones, reading
 * little-endian fields at the offsets of ModelFormat.h. The order matters: meshes look up
 * materials by index, and a part's shadow geometry reuses the index buffer of its normal geometry.
 * A model arrives either through Load, with a file of its own, or through FindOrCreateEmbedded,
 * which first looks for a live model of the same name. The model owns its geometries, materials,
 * bones and silhouette until its destructor.
 */
#include "engine/render/ModelResource.h"

#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/math/Transform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/ModelFileCheck.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VertexBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"

namespace {

void ReadSphere(BoundingSphere& out, const uint8_t* p) {
    // The radius follows the three centre floats, so a sphere takes 16 bytes. The fourth component
    // of the centre is unused and set to 0.
    out.center = Vector4(ReadLEFloat(p), ReadLEFloat(p + 4), ReadLEFloat(p + 8), 0.0f);
    out.radius = ReadLEFloat(p + 12);
}

void ReadPoint(float out[3], const uint8_t* p) {
    for (int i = 0; i < 3; ++i) out[i] = ReadLEFloat(p + 4 * i);
}

// A signed count of the checked data, none when negative.
int CountAt(const uint8_t* p) {
    // Clamping makes a negative count behave like an empty list: the loops that use it do not run
    // and nothing is reserved.
    int32_t count = ReadLEI32(p);
    return count < 0 ? 0 : count;
}

// Without a default material the check sees no flags, hence no shadow casting. That agrees with
// LoadMesh, which builds no shadow geometry for a mesh whose material is null.
uint32_t DefaultMaterialFlags() {
    return DefaultFlatMaterial != nullptr ? static_cast<uint32_t>(DefaultFlatMaterial->flags) : 0u;
}

}  // namespace

SilhouetteMesh::~SilhouetteMesh() {
    delete[] vertices;
    delete[] faceNormals;
    delete[] triangles;
    delete[] edges;
}

// The new model is empty: it has no meshes, bones or silhouette until Load fills it, so anyone who
// gets it earlier sees zero meshes.
Resource* ModelResource::Create(ResourceId id) { return new ModelResource(id); }

void ModelResource::RegisterType() {
    const char* const extensions[] = {"qzmod"};
    ResourceManager::RegisterType(kModelResourceType, Create, extensions, 1);
}

void ModelResource::UnregisterType() { ResourceManager::UnregisterType(kModelResourceType); }

ModelResource::ModelResource(ResourceId resourceId)
    : Resource(resourceId), bones(nullptr), silhouette(nullptr), pointE{0, 0, 0}, pointF{0, 0, 0} {
    AddSize(kResourceMemoryMain, 120);
}

// A mesh's material pointer is borrowed from the materials array or from DefaultFlatMaterial, so
// it is not released with the mesh; only the array's own references are. Shadow geometry is null
// for parts that cast no shadow.
ModelResource::~ModelResource() {
    for (ModelMesh& mesh : meshes) {
        for (ModelPart& part : mesh.parts) {
            if (part.geometry != nullptr) part.geometry->Release();
            if (part.shadowGeometry != nullptr) part.shadowGeometry->Release();
        }
    }
    for (Material* material : materials) material->Release();
    delete bones;
    delete silhouette;
    meshes.Clear();
    materials.Clear();
}

const char* ModelResource::GetName() {
    ResourceRecord* record = GetDatabaseRecord();
    // A resource without a database record still gets a printable name for the messages of the
    // check.
    return record != nullptr ? record->name : "?";
}

// A model file is its own base, so the header and the offsets start at the same byte. The size is
// the used part of the buffer.
void ModelResource::Load(DataBuffer* data) { LoadFromMemory(data->data, data->data, data->used, GetName()); }

void ModelResource::LoadFromMemory(const uint8_t* record, const uint8_t* base, size_t size, const char* name) {
    // Has to come first: the code below follows offsets and indices without testing them again.
    CheckModelData(record, base, size, name, DefaultMaterialFlags());
    StreamData data{base, size, name};

    int materialCount = CountAt(record + kModelMaterialsAt + 4);
    // Offsets count from base and not from the header. For an embedded header at byte 4096, a
    // stored offset of 8192 means base + 8192, not base + 12288.
    const uint8_t* materialRecords = base + ReadLE32(record + kModelMaterialsAt);
    if (materialCount > materials.Capacity()) materials.Reserve(materialCount);
    for (int i = 0; i < materialCount; ++i)
        materials.Append(
            Material::CreateFromRecord(materialRecords + size_t(i) * kMaterialRecordSize, base, size, name));
    AddSize(kResourceMemoryMain, materialCount * 432);

    int meshCount = CountAt(record + kModelMeshesAt + 4);
    const uint8_t* meshRecords = base + ReadLE32(record + kModelMeshesAt);
    if (meshCount > meshes.Capacity()) meshes.Reserve(meshCount);
    for (int i = 0; i < meshCount; ++i) {
        meshes.Append(ModelMesh());
        // The entry is appended empty and filled in place. Room for all meshes was reserved above,
        // so the array does not have to grow while the reference is in use.
        LoadMesh(meshes[meshes.Num() - 1], meshRecords + size_t(i) * kModelMeshRecordSize, data);
    }

    uint32_t silhouetteAt = ReadLE32(record + kModelSilhouetteAt);
    if (silhouetteAt != 0) LoadSilhouette(base + silhouetteAt, base);
    LoadBones(record, base);

    ReadSphere(bounds, record + kModelBoundsAt);
    ReadPoint(pointE, record + kModelPointEAt);
    ReadPoint(pointF, record + kModelPointFAt);
    // Comes last so that the model is marked loaded only when everything above is in place.
    SetLoaded();
}

void ModelResource::LoadMesh(ModelMesh& mesh, const uint8_t* record, const StreamData& data) {
    int32_t materialIndex = ReadLEI32(record + kMeshMaterialAt);
    // Borrowed without a new reference. Index -1 may give null when there is no default material;
    // the parts then keep their geometry but get no bindings.
    mesh.material = materialIndex == -1 ? DefaultFlatMaterial : materials[materialIndex];

    int partCount = CountAt(record + kMeshPartsAt + 4);
    const uint8_t* partRecords = data.base + ReadLE32(record + kMeshPartsAt);
    if (partCount > mesh.parts.Capacity()) mesh.parts.Reserve(partCount);
    for (int i = 0; i < partCount; ++i) {
        const uint8_t* partRecord = partRecords + size_t(i) * kModelPartRecordSize;
        mesh.parts.Append(ModelPart());
        ModelPart& part = mesh.parts[mesh.parts.Num() - 1];
        // Must run before the shadow step, which needs the index buffer of the geometry made here.
        LoadPart(part, partRecord, data);
        Material* material = mesh.material;
        if (material == nullptr) continue;
        if ((material->flags & kMaterialCastsShadows) != 0) {
            // The shadow geometry gets its own vertex buffer, built from the same part record, but
            // shares the index buffer. Only the vertex buffer is added to the sizes, because
            // LoadPart has already counted the indices.
            VertexBuffer* source = VertexBuffer::CreateSkinSource(partRecord, data);
            part.shadowGeometry =
                BufferGeometry::Create(source, part.geometry->indexBuffer, kPrimitiveIndexedTriangles);
            AddSize(kResourceMemoryMain, source->GetSize(0));
            AddSize(kResourceMemoryDevice, source->GetSize(1));
            source->Release();
            part.shadowBinding = material->GetShadowBinding(part.shadowGeometry->declaration);
        }
        part.binding = material->GetBinding(part.geometry->declaration);
    }
    ReadSphere(mesh.bounds, record + kMeshBoundsAt);
    AddSize(kResourceMemoryMain, 36);
}

void ModelResource::LoadPart(ModelPart& part, const uint8_t* record, const StreamData& data) {
    VertexBuffer* vertexBuffer = VertexBuffer::CreateFromStream(record, data, 0);
    IndexBuffer* indexBuffer = IndexBuffer::CreateFromStream(record + kPartIndexStreamAt, data, 0);
    AddSize(kResourceMemoryMain, vertexBuffer->GetSize(0) + indexBuffer->GetSize(0));
    AddSize(kResourceMemoryDevice, vertexBuffer->GetSize(1) + indexBuffer->GetSize(1));
    part.geometry = BufferGeometry::Create(vertexBuffer, indexBuffer, kPrimitiveIndexedTriangles);
    // The geometry keeps both buffers alive from here on, so the references from creation are
    // given back. The sizes above were read while those references were still held.
    vertexBuffer->Release();
    indexBuffer->Release();
    part.shadowGeometry = nullptr;

    ReadSphere(part.bounds, record + kPartBoundsAt);
    ReadPoint(part.pointA, record + kPartPointAAt);
    ReadPoint(part.pointB, record + kPartPointBAt);

    int count = CountAt(record + kPartBoneIndicesAt + 4);
    const uint8_t* list = data.base + ReadLE32(record + kPartBoneIndicesAt);
    if (count > part.boneIndices.Capacity()) part.boneIndices.Reserve(count);
    // The order of the list is kept, because vertices refer to bones by their position in it.
    for (int i = 0; i < count; ++i) part.boneIndices.Append(ReadLE16(list + 2 * i));
    AddSize(kResourceMemoryMain, count * 4 + 80);
}

void ModelResource::LoadBones(const uint8_t* header, const uint8_t* base) {
    uint32_t tableAt = ReadLE32(header + kModelBonesAt);
    // Leaving bones null marks a model without a skeleton, and ModelInstance chooses its drawing
    // path by that. A table that exists but is empty gives an empty array instead, which still
    // counts as having bones.
    if (tableAt == 0) return;
    bones = new DynArray<ModelBone>();
    const uint8_t* table = base + tableAt;
    int32_t count = ReadLEI32(table + 4);
    if (count <= 0) {
        AddSize(kResourceMemoryMain, count * 132 + 12);
        return;
    }
    const uint8_t* records = base + ReadLE32(table);
    bones->Reserve(count);
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = records + size_t(i) * kModelBoneRecordSize;
        bones->Append(ModelBone());
        ModelBone& bone = (*bones)[i];
        float packed[10];
        for (int k = 0; k < 10; ++k) packed[k] = ReadLEFloat(p + 4 * k);
        Transform bind;
        bind.SetIdentity();
        bind.Unpack(packed);
        Matrix4 matrix;
        bind.ToMatrix(matrix);
        // Inverted once at load, so a skinned draw needs only one multiplication per bone.
        Matrix4::InvertAffine(bone.inverseBind, matrix);
        ReadSphere(bone.bounds, p + kBoneBoundsAt);
        ReadPoint(bone.pointC, p + kBonePointCAt);
        ReadPoint(bone.pointD, p + kBonePointDAt);
        const Vector4& c = bone.bounds.center;
        // Radius of a sphere around the bone's origin that encloses the bounding sphere wherever
        // its centre lies. A centre of (3, 4, 0) with radius 2 gives 5 + 2 = 7. It stays valid
        // under any rotation of the bone.
        bone.cullRadius = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) + bone.bounds.radius;
        uint32_t words[kModelMeshMaskBytes / 4];
        // Sixteen words of 32 bits give 512 bits, one for each mesh a model may have. They are
        // read one by one so that the byte order of the file does not depend on the machine.
        for (size_t k = 0; k < kModelMeshMaskBytes / 4; ++k) words[k] = ReadLE32(p + kBoneMaskAt + 4 * k);
        bone.meshMask.Load(words, sizeof words);
    }
    AddSize(kResourceMemoryMain, count * 132 + 12);
}

void ModelResource::LoadSilhouette(const uint8_t* record, const uint8_t* base) {
    SilhouetteMesh* mesh = new SilhouetteMesh();
    // The offsets are single signed bytes inside the packed elements, so they are widened with
    // their sign.
    int positionAt = static_cast<int8_t>(record[kSilhouettePositionOffsetAt]);
    int normalAt = static_cast<int8_t>(record[kSilhouetteNormalOffsetAt]);
    const uint8_t* vertexData = base + ReadLE32(record + kSilhouetteVerticesAt);
    uint32_t stride = ReadLE32(record + kSilhouetteVerticesAt + 8);
    mesh->vertexCount = ReadLEI32(record + kSilhouetteVerticesAt + 4);
    mesh->triangleCount = ReadLEI32(record + kSilhouetteTriangleCountAt);
    mesh->edgeCount = ReadLEI32(record + kSilhouetteEdgesAt + 4);

    // The counts go into the allocations as read, which relies on CheckModelData having accepted
    // them. Everything is copied into arrays of the mesh's own, so the silhouette does not depend
    // on the file data afterwards.
    mesh->vertices = new SilhouetteVertex[mesh->vertexCount];
    for (int i = 0; i < mesh->vertexCount; ++i) {
        // With stride 32 and a normal offset of 12, the normal of vertex 5 is read at byte 5 * 32
        // + 12 = 172 of the vertex data.
        const uint8_t* v = vertexData + size_t(i) * stride;
        ReadPoint(mesh->vertices[i].position, v + positionAt);
        ReadPoint(mesh->vertices[i].normal, v + normalAt);
    }
    const uint8_t* normals = base + ReadLE32(record + kSilhouetteFaceNormalsAt);
    mesh->faceNormals = new Vector4[mesh->triangleCount];
    for (int t = 0; t < mesh->triangleCount; ++t) {
        const uint8_t* n = normals + size_t(t) * 12;
        mesh->faceNormals[t] = Vector4(ReadLEFloat(n), ReadLEFloat(n + 4), ReadLEFloat(n + 8), 0.0f);
    }
    // Room for three indices per triangle, whatever the stored index count says.
    size_t indexCount = size_t(mesh->triangleCount) * 3;
    const uint8_t* indices = base + ReadLE32(record + kSilhouetteTrianglesAt);
    mesh->triangles = new uint16_t[indexCount];
    for (size_t i = 0; i < indexCount; ++i) mesh->triangles[i] = ReadLE16(indices + 2 * i);
    const uint8_t* edges = base + ReadLE32(record + kSilhouetteEdgesAt);
    mesh->edges = new SilhouetteEdge[mesh->edgeCount];
    for (int e = 0; e < mesh->edgeCount; ++e) {
        const uint8_t* p = edges + size_t(e) * kModelEdgeSize;
        SilhouetteEdge& edge = mesh->edges[e];
        // The cast restores the sign of the stored 16 bits: 0xFFFF becomes -1 and not 65535.
        edge.a = static_cast<int16_t>(ReadLE16(p));
        edge.b = static_cast<int16_t>(ReadLE16(p + 2));
        edge.firstTriangle = static_cast<int16_t>(ReadLE16(p + 4));
        edge.secondTriangle = static_cast<int16_t>(ReadLE16(p + 6));
    }
    silhouette = mesh;
}

ModelResource* ModelResource::FindOrCreateEmbedded(const uint8_t* record, const uint8_t* base, size_t size) {
    // Tested before the difference is used as an offset, since a record below base would turn into
    // a huge unsigned number.
    if (record < base || static_cast<size_t>(record - base) > size)
        FailBadFile("ModelResource", "embedded model", ReadResult::Bad("header outside the data"));
    ByteReader file(base, size, "header outside the data");
    ByteReader header = file.Record(static_cast<size_t>(record - base), kModelHeaderSize);
    header.Seek(kModelNameAt);
    char name[kModelNameSize + 1];
    header.Bytes(name, kModelNameSize);
    // The extra byte bounds strlen below. A length of exactly 32 then means that none of the
    // stored bytes was zero, so the longest accepted name has 31 characters.
    name[kModelNameSize] = '\0';
    if (header.Failed()) FailBadFile("ModelResource", "embedded model", header.Result());
    if (std::strlen(name) == kModelNameSize)
        FailBadFile("ModelResource", "embedded model", ReadResult::Bad("name without terminator"));
    ScopedResourceId scope(name, kModelResourceType, kScopedResourceIdEmbedded);
    // The name alone decides the match: if a model with this id is alive, it is shared and the
    // passed data is not loaded. The added reference belongs to the caller, as does the one on a
    // newly made model.
    if (Resource* alive = ResourceManager::GetResource(scope.Get())) {
        alive->AddRef();
        return static_cast<ModelResource*>(alive);
    }
    ModelResource* model = new ModelResource(scope.Get());
    model->LoadFromMemory(record, base, size, name);
    return model;
}
