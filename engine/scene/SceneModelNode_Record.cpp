// The factory's builders of model nodes and of the scene materials and
// skeletons they own. The scene's load checked every offset, count and index
// used here.

#include "engine/core/BitArray.h"
#include "engine/core/ByteOrder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/math/VertexWeightList.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "engine/scene/SceneSkeleton.h"

namespace {

// The name is the record's first field, so both share one address. The pointer leads into the
// scene's data and copies nothing.
const char* RecordName(const uint8_t* record) { return reinterpret_cast<const char*>(record); }

// Position, rotation and scale as the file stores them.
Transform ReadTransform(const uint8_t* p) {
    // Reads 40 bytes: position at 0, rotation at 12, scale at 28. The w of both vectors is not
    // stored and is set to 0.
    return Transform(Vector4(ReadLEFloat(p), ReadLEFloat(p + 4), ReadLEFloat(p + 8), 0.0f),
                     Quaternion(ReadLEFloat(p + 12), ReadLEFloat(p + 16), ReadLEFloat(p + 20), ReadLEFloat(p + 24)),
                     Vector4(ReadLEFloat(p + 28), ReadLEFloat(p + 32), ReadLEFloat(p + 36), 0.0f));
}

}  // namespace

SceneMaterial* SceneMaterial::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    const uint8_t* data = scene->GetData();
    Material* material = Material::CreateFromRecord(data + ReadLE32(record + kSceneMaterialDataAt), data,
                                                    scene->GetSceneSize(), scene->GetName());
    SceneMaterial* sceneMaterial = new SceneMaterial(RecordName(record), material);
    // Gives up the reference from creation, which leaves the SceneMaterial made above as the
    // holder.
    material->Release();
    sceneMaterial->LoadAnims(scene, record);
    // Compared unsigned, so one test covers the range: with 3 masks in the list, 0 to 2 are kept
    // and 3 gives none.
    uint32_t index = ReadLE32(record + kSceneMaterialLightMaskAt);
    // Any index outside the list, 0xFFFFFFFF included, gives no light mask.
    sceneMaterial->SetLightMaskIndex(index < static_cast<uint32_t>(scene->lightMasks.Num())
                                         ? static_cast<int32_t>(index)
                                         : kSceneMaterialNoLightMask);
    sceneMaterial->ApplyLightMask(scene->lightMasks);
    return sceneMaterial;
}

SceneSkeleton* SceneSkeleton::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    int count = ReadLEI32(record + kSceneSkeletonBoneCountAt);
    SceneSkeleton* skeleton = new SceneSkeleton(RecordName(record), count);
    const uint8_t* bones = scene->GetData() + ReadLE32(record + kSceneSkeletonBonesAt);
    for (int i = 0; i < count; ++i) {
        const uint8_t* bone = bones + static_cast<size_t>(i) * kSceneBoneRecordSize;
        skeleton->AddBone(ReadTransform(bone), ReadLE32(bone + kSceneBoneParentAt));
    }
    skeleton->LoadAnims(scene, record);
    return skeleton;
}

SceneModelNode* SceneModelNode::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    const uint8_t* data = scene->GetData();
    // Type data by byte: 0 model index and 2 skeleton index (16 bits each), 4 and 8 offset and
    // count of the material bindings, 12 and 16 those of the attachment points, 20 offset of the
    // vertex weights. Offsets count from the start of the scene's data, not from the record.
    const uint8_t* typeData = data + ReadLE32(record + kSceneNodeTypeDataAt);
    ModelInstance* instance = ModelInstance::Create(scene->models[static_cast<int16_t>(ReadLE16(typeData))]);
    SceneModelNode* node = new SceneModelNode(RecordName(record), instance);
    node->InitFromRecord(scene, record);

    const uint8_t* bindings = data + ReadLE32(typeData + 4);
    int bindingCount = ReadLEI32(typeData + 8);
    for (int i = 0; i < bindingCount; ++i) {
        const uint8_t* binding = bindings + static_cast<size_t>(i) * kSceneMaterialBindingSize;
        // Every binding builds a SceneMaterial of its own, even when two name the same record.
        // File order decides which material a mesh selected by several masks keeps.
        SceneMaterial* material = SceneMaterial::CreateFromRecord(scene, scene->GetMaterialRecord(ReadLE32(binding)));
        BitArray mask(kSceneMeshMaskBits);
        // The mask follows the binding's 4-byte material index. The file supplies
        // kSceneFileMeshMaskBits / 8 bytes, while the mask is made at the node's width of
        // kSceneMeshMaskBits.
        mask.Load(binding + 4, kSceneFileMeshMaskBits / 8);
        node->AddMaterial(material, mask);
        material->Release();
    }

    const uint8_t* points = data + ReadLE32(typeData + 12);
    int pointCount = ReadLEI32(typeData + 16);
    for (int i = 0; i < pointCount; ++i) {
        const uint8_t* point = points + static_cast<size_t>(i) * kSceneAttachmentSize;
        // After the fixed-size name come a 4-byte bone index, read below, and seven floats of
        // position and rotation. No scale is read, so 1 is filled in.
        const uint8_t* p = point + kSceneFileAttachmentNameSize + 4;
        Transform transform(
            Vector4(ReadLEFloat(p), ReadLEFloat(p + 4), ReadLEFloat(p + 8), 0.0f),
            Quaternion(ReadLEFloat(p + 12), ReadLEFloat(p + 16), ReadLEFloat(p + 20), ReadLEFloat(p + 24)),
            Vector4(1.0f, 1.0f, 1.0f, 0.0f));
        node->AddAttachmentPoint(RecordName(point), transform, ReadLEI32(point + kSceneFileAttachmentNameSize));
    }

    // Stays -1 without a skeleton, which keeps that case distinct from a skeleton of 0 bones. The
    // weights below need this count, so the skeleton is built first.
    int boneCount = -1;
    uint16_t skeletonIndex = ReadLE16(typeData + 2);
    if (skeletonIndex != kSceneNoSkeleton) {
        SceneSkeleton* skeleton = SceneSkeleton::CreateFromRecord(scene, scene->GetSkeletonRecord(skeletonIndex));
        boneCount = skeleton->GetBoneCount();
        node->SetSkeleton(skeleton);
        skeleton->Release();
    }

    // Offset 0 stands for no vertex weights.
    uint32_t weights = ReadLE32(typeData + 20);
    if (weights != 0)
        node->SetVertexWeights(
            VertexWeightList::FromImage(data, scene->GetSceneSize(), weights, boneCount, scene->GetName()));
    return node;
}
