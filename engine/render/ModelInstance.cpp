/*
 * Draws a shared model through per-use mesh entries and keeps the reference counts that let one
 * use swap materials without touching another. Both ModelInstance draws cull first, then walk the
 * mesh entries, skip those that are hidden or not in SharedModelCuller.visibleMeshes, and submit
 * their parts to CurrentRenderScene. Models with bones go through two shared scratch arrays:
 * ModelPalette holds one matrix per bone, PartPalette the selection that a single part uses. Both
 * are overwritten from draw to draw, so draws must not run side by side.
 */
#include "engine/render/ModelInstance.h"

#include <algorithm>

#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/ModelCuller.h"
#include "engine/render/ModelResource.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/VertexBuffer.h"
#include "engine/resource/ResourceId.h"
#include "engine/resource/ResourceManager.h"

namespace {

// Without a current scene this reports an ordinary pass, but a draw still needs a scene as soon as
// it submits something.
bool InShadowPass() { return CurrentRenderScene != nullptr && CurrentRenderScene->view.shadowPass != 0; }

bool CastsShadows(const Material* material) { return (material->flags & kMaterialCastsShadows) != 0; }

// The geometry a part draws with now: its shadow geometry (maybe none) in a shadow pass.
BufferGeometry* GeometryOf(const ModelPart& part, bool shadowPass) {
    // Null is a normal result in a shadow pass. LoadMesh builds shadow geometry only where the
    // mesh's own material casts shadows, so an instance that is later given a casting material can
    // still have parts without any. Callers test for null.
    return shadowPass ? part.shadowGeometry : part.geometry;
}

// Elements 12 to 14 hold the translation: a matrix that moves by (5, 0, 2) gives (5, 0, 2, 0).
Vector4 TranslationOf(const Matrix4& m) { return Vector4(m.m[12], m.m[13], m.m[14], 0.0f); }

}  // namespace

MeshInstance::MeshInstance(const MeshInstance& other)
    : model(other.model), meshIndex(other.meshIndex), material(other.material), hidden(other.hidden) {
    if (material != nullptr) material->AddRef();
}

MeshInstance::~MeshInstance() {
    if (material != nullptr) material->Release();
    material = nullptr;
}

void MeshInstance::Init(ModelResource* owner, int index) {
    model = owner;
    meshIndex = index;
    Material* meshMaterial = owner->meshes[index].material;
    // The new reference is taken before the old one is dropped, so a second Init with the same
    // material cannot let its count reach zero in between.
    if (meshMaterial != nullptr) meshMaterial->AddRef();
    if (material != nullptr) material->Release();
    material = meshMaterial;
}

void MeshInstance::SetMaterial(Material* value) {
    if (value == material) return;
    if (value != nullptr) value->AddRef();
    if (material != nullptr) material->Release();
    material = value;
}

int MeshInstance::GetPartCount() const { return model->meshes[meshIndex].parts.Num(); }

void MeshInstance::Draw(const Matrix4& world, const Vector4* sortPosition) {
    if (material == nullptr) return;
    bool shadowPass = InShadowPass();
    if (shadowPass && !CastsShadows(material)) return;
    for (const ModelPart& part : model->meshes[meshIndex].parts) {
        BufferGeometry* geometry = GeometryOf(part, shadowPass);
        if (geometry != nullptr) CurrentRenderScene->Submit(geometry, material, world, sortPosition);
    }
}

void MeshInstance::DrawSkinned(const Matrix4* palette, int count, const Matrix4* boneMatrices) {
    if (material == nullptr) return;
    bool shadowPass = InShadowPass();
    if (shadowPass && !CastsShadows(material)) return;
    for (const ModelPart& part : model->meshes[meshIndex].parts) {
        BufferGeometry* geometry = GeometryOf(part, shadowPass);
        if (geometry == nullptr) continue;
        int n = part.boneIndices.Num();
        // The whole list is tested before anything is copied, so a part is either drawn with all
        // its bones or not at all. With count 20, the list {3, 19} passes and {3, 20} skips the
        // part.
        bool named = true;
        for (int j = 0; j < n; ++j) named = named && static_cast<int>(part.boneIndices[j]) < count;
        if (!named) continue;
        if (geometry->vertexBuffer->HasBlendIndices()) {
            // The vertices' blend indices count within the part's list, not within the model's
            // bones. With the list {7, 12, 3}, a vertex that names 1 is moved by palette[12].
            for (int j = 0; j < n; ++j) PartPalette[j] = palette[part.boneIndices[j]];
            Vector4 sort = TranslationOf(PartPalette[0]);
            CurrentRenderScene->SubmitSkinned(geometry, material, PartPalette, n, &sort);
        } else {
            int b = n > 0 ? static_cast<int>(part.boneIndices[0]) : 0;
            if (b >= count) continue;
            // The bone matrix is preferred for sorting because a palette entry also contains the
            // inverse bind matrix, so its translation is generally not where the bone is.
            Vector4 sort = TranslationOf(boneMatrices != nullptr ? boneMatrices[b] : palette[b]);
            CurrentRenderScene->Submit(geometry, material, palette[b], &sort);
        }
    }
}

ModelInstance::ModelInstance(ModelResource* owner) : model(owner), meshInstances(nullptr), meshInstanceCount(0) {
    model->AddRef();
}

ModelInstance::~ModelInstance() {
    // SetMaterial(nullptr) releases each material and leaves a null pointer, so the destructors
    // run by delete[] release nothing a second time. The model goes last because the entries point
    // to it without owning it.
    for (int i = meshInstanceCount - 1; i >= 0; --i) meshInstances[i].SetMaterial(nullptr);
    delete[] meshInstances;
    meshInstances = nullptr;
    meshInstanceCount = 0;
    model->Release();
    model = nullptr;
}

ModelInstance* ModelInstance::Create(ModelResource* model) {
    ModelInstance* instance = new ModelInstance(model);
    int count = model->meshes.Num();
    if (count > 0) {
        instance->meshInstances = new MeshInstance[count];
        instance->meshInstanceCount = count;
        for (int i = 0; i < count; ++i) instance->meshInstances[i].Init(model, i);
    }
    return instance;
}

ModelInstance* ModelInstance::CreateFromFile(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    if (resource == nullptr) return nullptr;
    // Load can return a resource of another type, so the id's type is tested before the cast
    // further down. The reference from Load is given back on every path; on success the instance
    // already holds its own.
    if (GetResourceIdType(resource->id) != kModelResourceType) {
        resource->Release();
        return nullptr;
    }
    ModelInstance* instance = Create(static_cast<ModelResource*>(resource));
    resource->Release();
    return instance;
}

ModelInstance* ModelInstance::CreateEmbedded(const uint8_t* record, const uint8_t* base, size_t size) {
    ModelResource* model = ModelResource::FindOrCreateEmbedded(record, base, size);
    ModelInstance* instance = new ModelInstance(model);
    // FindOrCreateEmbedded hands over a reference whether the model was found or made. The
    // instance has taken its own by now, so this one is surplus.
    model->Release();
    return instance;
}

ModelInstance* ModelInstance::Clone(const ModelInstance& other) {
    ModelInstance* instance = new ModelInstance(other.model);
    if (other.meshInstanceCount > 0) {
        // Default-made entries, then copies placed over them.
        instance->meshInstances = new MeshInstance[other.meshInstanceCount];
        instance->meshInstanceCount = other.meshInstanceCount;
        for (int i = 0; i < other.meshInstanceCount; ++i) {
            const MeshInstance& from = other.meshInstances[i];
            MeshInstance& to = instance->meshInstances[i];
            to.model = from.model;
            to.meshIndex = from.meshIndex;
            to.hidden = from.hidden;
            // Taken from the other instance and not from the model, so a material swapped in
            // earlier carries over to the clone. The target starts with a null material, so
            // nothing is released here.
            to.SetMaterial(from.material);
        }
    }
    return instance;
}

void ModelInstance::Draw(const Matrix4& world) {
    if (!CullModelInstance(*this, &world, 1)) return;
    // A reference to the shared culler's result, not a copy, so it has to be used up before
    // another instance is culled. Bit i belongs to mesh entry i.
    const BitArray& visible = SharedModelCuller.visibleMeshes;
    if (model->bones == nullptr) {
        bool shadowPass = InShadowPass();
        for (int i = 0; i < meshInstanceCount; ++i) {
            MeshInstance& mesh = meshInstances[i];
            if (mesh.hidden || !visible.IsSet(static_cast<uint32_t>(i)) || mesh.material == nullptr) continue;
            if (shadowPass && !CastsShadows(mesh.material)) continue;
            for (const ModelPart& part : model->meshes[mesh.meshIndex].parts) {
                BufferGeometry* geometry = GeometryOf(part, shadowPass);
                if (geometry != nullptr) CurrentRenderScene->Submit(geometry, mesh.material, world, nullptr);
            }
        }
        return;
    }
    int boneCount = model->bones->Num();
    // In the bind pose each bone matrix cancels its own inverse bind matrix, which leaves only the
    // placement. Every palette entry is therefore simply world, and no inverse bind is multiplied
    // in.
    for (int i = 0; i < boneCount; ++i) ModelPalette[i] = world;
    for (int i = 0; i < meshInstanceCount; ++i) {
        MeshInstance& mesh = meshInstances[i];
        if (mesh.hidden || !visible.IsSet(static_cast<uint32_t>(i))) continue;
        mesh.DrawSkinned(ModelPalette, boneCount, nullptr);
    }
}

void ModelInstance::DrawSkinned(const Matrix4* boneMatrices, int count) {
    if (!CullModelInstance(*this, boneMatrices, count)) return;
    const BitArray& visible = SharedModelCuller.visibleMeshes;
    const Matrix4* palette = boneMatrices;
    int paletteCount = count;
    if (model->bones != nullptr) {
        // The smaller count keeps the loop inside both arrays. 60 matrices for 50 bones fill 50
        // entries; a single matrix fills one, and parts that name bone 1 or higher are then
        // skipped by MeshInstance::DrawSkinned.
        paletteCount = std::min(count, model->bones->Num());
        for (int i = 0; i < paletteCount; ++i) {
            Matrix4& entry = ModelPalette[i];
            Matrix4::MultiplyAffine(entry, boneMatrices[i], (*model->bones)[i].inverseBind);
            // These four elements are the bottom row of an affine matrix. They are set by hand so
            // that each entry is complete, since the array still holds values from earlier draws.
            entry.m[3] = 0;
            entry.m[7] = 0;
            entry.m[11] = 0;
            entry.m[15] = 1;
        }
        palette = ModelPalette;
    }
    for (int i = 0; i < meshInstanceCount; ++i) {
        MeshInstance& mesh = meshInstances[i];
        if (mesh.hidden || !visible.IsSet(static_cast<uint32_t>(i))) continue;
        mesh.DrawSkinned(palette, paletteCount, boneMatrices);
    }
}

void ModelInstance::DrawBoneSpheres(const Matrix4* boneMatrices) {
    if (model->bones == nullptr) return;
    static const uint32_t colors[6] = {
        PackColor(0, 0, 255, 128),   PackColor(0, 255, 0, 128),   PackColor(255, 0, 0, 128),
        PackColor(255, 0, 255, 128), PackColor(0, 255, 255, 128), PackColor(255, 255, 0, 128),
    };
    // boneMatrices must hold at least one matrix per bone; no count is passed to check against.
    // The sphere centres are in bone space, so the bone matrix is applied directly, without the
    // inverse bind.
    for (int i = 0; i < model->bones->Num(); ++i) {
        const ModelBone& bone = (*model->bones)[i];
        const float* m = boneMatrices[i].m;
        const Vector4& c = bone.bounds.center;
        Vector4 center(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                       m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14], 0.0f);
        DrawSphere(center, bone.bounds.radius, colors[i % 6]);
    }
}

SilhouetteMesh* ModelInstance::GetSilhouette() const { return model->silhouette; }

// Counts the model's meshes and not the mesh entries, so hidden meshes are included and an
// instance without entries still reports the full total.
int ModelInstance::GetVertexCount() const {
    int total = 0;
    for (const ModelMesh& mesh : model->meshes)
        for (const ModelPart& part : mesh.parts) {
            const BufferGeometry* g = part.geometry;
            total += g->vertexBuffer != nullptr ? g->vertexBuffer->vertexCount : g->vertexCount;
        }
    return total;
}

int ModelInstance::GetTriangleCount() const {
    int total = 0;
    for (const ModelMesh& mesh : model->meshes)
        for (const ModelPart& part : mesh.parts) {
            const BufferGeometry* g = part.geometry;
            // The division is done per part, for triangle lists: parts with 300 and 36 indices add
            // 100 and 12.
            total += (g->indexBuffer != nullptr ? g->indexBuffer->indexCount : g->indexCount) / 3;
        }
    return total;
}
