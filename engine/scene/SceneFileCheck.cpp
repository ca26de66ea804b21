#include "engine/scene/SceneFileCheck.h"

#include <cstring>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/math/VertexWeightList.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderLight.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"

namespace {

struct Table {
    uint32_t offset = 0;
    uint32_t count = 0;
};

class SceneChecker {
public:
    SceneChecker(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName)
        : m_data(data), m_base(base), m_baseSize(size), m_fileName(fileName) {}

    SceneCheckResult Check();

private:
    bool Bad(const char* what, int64_t index = -1) {
        m_result.status = SceneCheckStatus::kBadData;
        m_result.what = what;
        m_result.index = static_cast<int32_t>(index);
        return false;
    }
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    uint32_t U32(size_t at) const { return ReadLE32(m_data + at); }
    // A table of the header whose records lie in the scene data.
    bool ReadTable(size_t offsetAt, size_t countAt, size_t recordSize, const char* what, Table* out) {
        int32_t count = ReadLEI32(m_data + countAt);
        uint32_t offset = U32(offsetAt);
        if (count < 0 || !Fits(offset, static_cast<uint32_t>(count), recordSize)) return Bad(what);
        out->offset = offset;
        out->count = static_cast<uint32_t>(count);
        return true;
    }
    bool Terminated(size_t at, size_t length) const {
        size_t room = m_size - at < length ? m_size - at : length;
        return std::memchr(m_data + at, 0, room) != nullptr;
    }
    // The name and the anim reference table of an object record.
    bool CheckObject(size_t record, const char* what, uint32_t index);
    bool CheckNode(uint32_t index);
    bool CheckModelData(uint32_t typeData, uint32_t index);
    bool CheckVertexWeights(uint32_t header, int64_t boneCount, uint32_t index);
    bool CheckMaterial(uint32_t index);
    bool CheckSkeleton(uint32_t index);
    bool CheckModelTable();
    bool CheckParentLoops();

    const uint8_t* m_data;
    const uint8_t* m_base;
    size_t m_baseSize;
    const char* m_fileName;
    size_t m_size = 0;  // bytes of the scene data
    Table m_skeletons;
    Table m_materials;
    Table m_nodes;
    Table m_lightMasks;
    uint32_t m_modelCount = 0;
    SceneCheckResult m_result;
};

SceneCheckResult SceneChecker::Check() {
    if (m_data < m_base || static_cast<size_t>(m_data - m_base) > m_baseSize) {
        Bad("scene data outside the file");
        return m_result;
    }
    size_t available = m_baseSize - static_cast<size_t>(m_data - m_base);
    m_result = CheckSceneHeader(m_data, available);
    if (m_result.status != SceneCheckStatus::kOk) return m_result;
    uint32_t sceneSize = ReadLE32(m_data + kSceneSizeAt);
    m_size = sceneSize;
    if (!ReadTable(kSceneSkeletonsAt, kSceneSkeletonCountAt, kSceneSkeletonRecordSize, "skeleton records",
                   &m_skeletons) ||
        !ReadTable(kSceneMaterialsAt, kSceneMaterialCountAt, kSceneMaterialRecordSize, "material records",
                   &m_materials) ||
        !ReadTable(kSceneNodesAt, kSceneNodeCountAt, kSceneNodeRecordSize, "node records", &m_nodes) ||
        !ReadTable(kSceneLightMasksAt, kSceneLightMaskCountAt, 4, "light masks", &m_lightMasks))
        return m_result;
    if (m_nodes.count == 0) {
        Bad("no node records");
        return m_result;
    }
    if (!CheckModelTable()) return m_result;
    uint32_t animation = U32(kSceneAnimationAt);
    if (animation != 0 && (animation > m_baseSize || m_baseSize - animation < kAnimHeaderSize)) {
        Bad("animation data outside the file");
        return m_result;
    }
    for (uint32_t i = 0; i < m_skeletons.count; ++i)
        if (!CheckSkeleton(i)) return m_result;
    for (uint32_t i = 0; i < m_materials.count; ++i)
        if (!CheckMaterial(i)) return m_result;
    for (uint32_t i = 0; i < m_nodes.count; ++i)
        if (!CheckNode(i)) return m_result;
    CheckParentLoops();
    return m_result;
}

bool SceneChecker::CheckObject(size_t record, const char* what, uint32_t index) {
    if (!Terminated(record, kSceneRecordNameSize)) return Bad(what, index);
    int32_t count = ReadLEI32(m_data + record + kSceneAnimRefCountAt);
    if (count < 0 || !Fits(U32(record + kSceneAnimRefsAt), static_cast<uint32_t>(count), kSceneAnimRefSize))
        return Bad("anim references outside the data", index);
    return true;
}

bool SceneChecker::CheckModelTable() {
    int32_t count = ReadLEI32(m_data + kSceneModelCountAt);
    uint32_t table = U32(kSceneModelTableAt);
    if (count < 0) return Bad("model offset table");
    if (count == 0) return true;
    if (table > m_baseSize || static_cast<uint32_t>(count) > (m_baseSize - table) / 4)
        return Bad("model offset table");
    m_modelCount = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < m_modelCount; ++i)
        if (ReadLE32(m_base + table + 4 * static_cast<size_t>(i)) >= m_baseSize)
            return Bad("embedded model outside the file", i);
    return true;
}

bool SceneChecker::CheckSkeleton(uint32_t index) {
    size_t record = m_skeletons.offset + static_cast<size_t>(index) * kSceneSkeletonRecordSize;
    if (!CheckObject(record, "skeleton name without terminator", index)) return false;
    int32_t count = ReadLEI32(m_data + record + kSceneSkeletonBoneCountAt);
    uint32_t bones = U32(record + kSceneSkeletonBonesAt);
    if (count < 0 || !Fits(bones, static_cast<uint32_t>(count), kSceneBoneRecordSize))
        return Bad("bone records outside the data", index);
    for (int32_t b = 0; b < count; ++b) {
        uint32_t parent = U32(bones + static_cast<size_t>(b) * kSceneBoneRecordSize + kSceneBoneParentAt);
        if (parent != kSceneNoParentBone && parent >= static_cast<uint32_t>(b))
            return Bad("bone parent not before the bone", index);
    }
    return true;
}

bool SceneChecker::CheckMaterial(uint32_t index) {
    size_t record = m_materials.offset + static_cast<size_t>(index) * kSceneMaterialRecordSize;
    if (!CheckObject(record, "material name without terminator", index)) return false;
    uint32_t material = U32(record + kSceneMaterialDataAt);
    if (!Fits(material, 1, kMaterialRecordSize)) return Bad("material data outside the data", index);
    MaterialRecordData read;
    ReadMaterialRecord(m_data + material, m_data, m_size, m_fileName, &read);
    return true;
}

bool SceneChecker::CheckNode(uint32_t index) {
    size_t record = m_nodes.offset + static_cast<size_t>(index) * kSceneNodeRecordSize;
    if (!CheckObject(record, "node name without terminator", index)) return false;
    uint16_t type = ReadLE16(m_data + record + kSceneNodeTypeAt);
    if (type < kSceneRecordPlain || type > kSceneRecordReference) {
        m_result.status = SceneCheckStatus::kBadNodeType;
        m_result.value = type;
        return false;
    }
    int16_t parent = static_cast<int16_t>(ReadLE16(m_data + record + kSceneNodeParentAt));
    if (parent < -1 || parent >= static_cast<int64_t>(m_nodes.count)) return Bad("node parent index", index);
    if (type == kSceneRecordPlain) return true;
    uint32_t typeData = U32(record + kSceneNodeTypeDataAt);
    switch (type) {
        case kSceneRecordModel:
            return CheckModelData(typeData, index);
        case kSceneRecordLight: {
            if (!Fits(typeData, 1, kSceneLightDataSize)) return Bad("light data outside the data", index);
            uint8_t kind = m_data[typeData + 28];
            if (kind != kPointLight && kind != kSpotLight && kind != kDirectionalLight) {
                m_result.status = SceneCheckStatus::kBadLightType;
                m_result.value = kind;
                return false;
            }
            return true;
        }
        case kSceneRecordCamera:
            if (!Fits(typeData, 1, kSceneCameraDataSize)) return Bad("camera data outside the data", index);
            return true;
        case kSceneRecordEnvironment:
            if (!Fits(typeData, 1, kSceneEnvironmentDataSize)) return Bad("environment data outside the data", index);
            return true;
        default:
            if (typeData >= m_size || !Terminated(typeData, kSceneReferenceNameSize))
                return Bad("reference name", index);
            return true;
    }
}

bool SceneChecker::CheckModelData(uint32_t typeData, uint32_t index) {
    if (!Fits(typeData, 1, kSceneModelDataSize)) return Bad("model data outside the data", index);
    const uint8_t* p = m_data + typeData;
    int16_t model = static_cast<int16_t>(ReadLE16(p));
    if (model < 0 || static_cast<uint32_t>(model) >= m_modelCount) return Bad("model index", index);
    uint16_t skeleton = ReadLE16(p + 2);
    int64_t boneCount = -1;
    if (skeleton != kSceneNoSkeleton) {
        if (skeleton >= m_skeletons.count) return Bad("skeleton index", index);
        size_t skeletonRecord = m_skeletons.offset + static_cast<size_t>(skeleton) * kSceneSkeletonRecordSize;
        boneCount = ReadLEI32(m_data + skeletonRecord + kSceneSkeletonBoneCountAt);
    }
    int32_t bindingCount = ReadLEI32(p + 8);
    uint32_t bindings = ReadLE32(p + 4);
    if (bindingCount < 0 || !Fits(bindings, static_cast<uint32_t>(bindingCount), kSceneMaterialBindingSize))
        return Bad("material bindings outside the data", index);
    for (int32_t b = 0; b < bindingCount; ++b)
        if (U32(bindings + static_cast<size_t>(b) * kSceneMaterialBindingSize) >= m_materials.count)
            return Bad("material binding index", index);
    int32_t pointCount = ReadLEI32(p + 16);
    uint32_t points = ReadLE32(p + 12);
    if (pointCount < 0 || !Fits(points, static_cast<uint32_t>(pointCount), kSceneAttachmentSize))
        return Bad("attachment points outside the data", index);
    for (int32_t a = 0; a < pointCount; ++a) {
        size_t point = points + static_cast<size_t>(a) * kSceneAttachmentSize;
        if (!Terminated(point, kSceneFileAttachmentNameSize)) return Bad("attachment name without terminator", index);
        int32_t bone = ReadLEI32(m_data + point + kSceneFileAttachmentNameSize);
        if (bone >= 0 && bone >= (boneCount < 0 ? 0 : boneCount)) return Bad("attachment bone index", index);
    }
    uint32_t weights = ReadLE32(p + 20);
    return weights == 0 || CheckVertexWeights(weights, boneCount, index);
}

// The rules of VertexWeightList::FromImage, so that a bad list stops the load.
bool SceneChecker::CheckVertexWeights(uint32_t header, int64_t boneCount, uint32_t index) {
    if (!Fits(header, 1, VertexWeightList::kHeaderSize)) return Bad("vertex weights outside the data", index);
    uint32_t entries = U32(header);
    uint32_t count = U32(header + 4);
    if (!Fits(entries, count, VertexWeightList::kStoredEntrySize)) return Bad("vertex weights outside the data", index);
    for (uint32_t v = 0; v < count; ++v) {
        const uint8_t* entry = m_data + entries + static_cast<size_t>(v) * VertexWeightList::kStoredEntrySize;
        int32_t pairs = ReadLEI32(entry + 32);
        if (pairs < 1 || pairs > VertexWeightList::kMaxInfluences) return Bad("vertex weight entry", index);
        for (int32_t k = 0; k < pairs; ++k)
            if (boneCount >= 0 && ReadLE32(entry + 8 * k) >= boneCount) return Bad("vertex weight bone", index);
    }
    return true;
}

// Each node's chain is walked once: 1 marks nodes on the walk in progress,
// 2 nodes whose chain is known to end at a top node.
bool SceneChecker::CheckParentLoops() {
    uint8_t* state = static_cast<uint8_t*>(MemAlloc(m_nodes.count));
    std::memset(state, 0, m_nodes.count);
    auto parentOf = [&](uint32_t i) {
        size_t record = m_nodes.offset + static_cast<size_t>(i) * kSceneNodeRecordSize;
        return static_cast<int16_t>(ReadLE16(m_data + record + kSceneNodeParentAt));
    };
    int64_t looping = -1;
    for (uint32_t i = 0; i < m_nodes.count && looping < 0; ++i) {
        int32_t at = static_cast<int32_t>(i);
        while (at >= 0 && state[at] == 0) {
            state[at] = 1;
            at = parentOf(static_cast<uint32_t>(at));
        }
        if (at >= 0 && state[at] == 1) looping = i;
        for (int32_t walk = static_cast<int32_t>(i); walk >= 0 && state[walk] == 1;
             walk = parentOf(static_cast<uint32_t>(walk)))
            state[walk] = 2;
    }
    MemFree(state);
    return looping < 0 || Bad("node parent chain loops", looping);
}

}  // namespace

SceneCheckResult CheckSceneHeader(const uint8_t* data, size_t available) {
    SceneCheckResult result;
    result.status = SceneCheckStatus::kBadData;
    result.what = "header outside the data";
    if (available < kSceneVersionAt + 4) return result;
    uint32_t version = ReadLE32(data + kSceneVersionAt);
    if (version != kSceneFileVersion) {
        result.status = SceneCheckStatus::kVersionMismatch;
        result.value = static_cast<int32_t>(version);
        return result;
    }
    if (available < kSceneHeaderSize) return result;
    uint32_t sceneSize = ReadLE32(data + kSceneSizeAt);
    if (sceneSize < kSceneHeaderSize || sceneSize > available) {
        result.what = "scene size outside the data";
        return result;
    }
    return SceneCheckResult();
}

SceneCheckResult CheckSceneData(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName) {
    SceneChecker checker(data, base, size, fileName);
    return checker.Check();
}

const char* SceneAnimRefProblem(int clipIndex, int animType, const AnimResource* anim) {
    if (anim == nullptr) return "anim reference without animation data";
    if (clipIndex < 0 || clipIndex >= anim->clips.Num()) return "anim reference to a missing clip";
    if (animType < 0 || !AnimTypeReadsClipType(static_cast<uint32_t>(animType), anim->clips[clipIndex]->clipType))
        return "anim reference to a clip of another type";
    return nullptr;
}

SceneCheckResult CheckSceneAnimRefs(const uint8_t* data, const AnimResource* anim) {
    SceneCheckResult result;
    const size_t tables[3][3] = {{kSceneNodesAt, kSceneNodeCountAt, kSceneNodeRecordSize},
                                 {kSceneMaterialsAt, kSceneMaterialCountAt, kSceneMaterialRecordSize},
                                 {kSceneSkeletonsAt, kSceneSkeletonCountAt, kSceneSkeletonRecordSize}};
    for (const auto& table : tables) {
        uint32_t offset = ReadLE32(data + table[0]);
        int32_t count = ReadLEI32(data + table[1]);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* record = data + offset + static_cast<size_t>(i) * table[2];
            const uint8_t* refs = data + ReadLE32(record + kSceneAnimRefsAt);
            int32_t refCount = ReadLEI32(record + kSceneAnimRefCountAt);
            for (int32_t r = 0; r < refCount; ++r) {
                const uint8_t* ref = refs + static_cast<size_t>(r) * kSceneAnimRefSize;
                const char* problem = SceneAnimRefProblem(static_cast<int16_t>(ReadLE16(ref)),
                                                          static_cast<int16_t>(ReadLE16(ref + 2)), anim);
                if (problem != nullptr) {
                    result.status = SceneCheckStatus::kBadData;
                    result.what = problem;
                    result.index = i;
                    return result;
                }
            }
        }
    }
    return result;
}

void FailSceneCheck(const SceneCheckResult& result, const char* name) {
    switch (result.status) {
        case SceneCheckStatus::kVersionMismatch:
            FatalError("SceneResource: version mismatch (%d != %d)", result.value, static_cast<int>(kSceneFileVersion));
        case SceneCheckStatus::kBadNodeType:
            FatalError("SceneNode: invalid object type %d", result.value);
        case SceneCheckStatus::kBadLightType:
            FatalError("SceneLight: invalid light type %d", result.value);
        case SceneCheckStatus::kBadData:
        case SceneCheckStatus::kOk:
            break;
    }
    if (result.index >= 0) FatalError("SceneResource: bad file %s (%s %d)", name, result.what, result.index);
    FatalError("SceneResource: bad file %s (%s)", name, result.what);
}
