/*
 * Checks the bytes of a scene file before nodes, materials and skeletons are made from them, and
 * reports the first fault found as a ReadResult. CheckSceneData validates the header, then the
 * tables it points to, then each record, and last the parent links between nodes; later steps
 * index with values that earlier ones have bounded, so the order matters. Animation references are
 * judged in a second pass, CheckSceneAnimRefs, because that needs the animation resource. Most
 * offsets count from the scene data, but those of the model table and the animation count from the
 * base of the file.
 */
#include "engine/scene/SceneFileCheck.h"

#include <cstring>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteReader.h"
#include "engine/math/VertexWeightList.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderLight.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"

namespace {

// A record table of the scene data; it is filled by CheckTable only after the whole table was
// found to fit.
struct Table {
    uint32_t offset = 0;
    uint32_t count = 0;
};

// Where the kind of a light lies in its type data.
constexpr size_t kLightKindAt = 28;

// Used for a single Check. The member checks return false on a fault and leave its description in
// m_result, so a caller only has to stop and pass the false on.
class SceneChecker {
public:
    SceneChecker(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName)
        : m_data(data), m_base(base), m_baseSize(size), m_fileName(fileName), m_file(base, size), m_scene(data, 0) {}

    ReadResult Check();

private:
    // Returns false so that a check can record its fault and leave in one statement.
    bool Fail(const ReadResult& result) {
        m_result = result;
        return false;
    }
    bool Bad(const char* what, int64_t index = -1) { return Fail(ReadResult::Bad(what, static_cast<int32_t>(index))); }
    // Measures against m_size, which is 0 until Check has read it from the header, so this must
    // not be used earlier.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    // Record i of the table at offset in the scene data, checked by the caller.
    ByteReader Entry(size_t offset, uint32_t i, size_t recordSize) const {
        // The index is widened before it is multiplied, so on a 64-bit platform the product does
        // not wrap at 32 bits.
        return m_scene.Record(offset + static_cast<size_t>(i) * recordSize, recordSize);
    }
    // A table of the header whose records lie in the scene data.
    bool CheckTable(uint32_t offset, int32_t count, size_t recordSize, const char* what, Table* out) {
        // The sign is tested before the cast, which would turn a count of -1 into 4294967295.
        if (count < 0 || !Fits(offset, static_cast<uint32_t>(count), recordSize)) return Bad(what);
        out->offset = offset;
        out->count = static_cast<uint32_t>(count);
        return true;
    }
    // Looks for a zero byte within length bytes or up to the end of the data, whichever comes
    // first. With 100 bytes of data, at 90 and length 64, only 10 bytes are searched. The caller
    // makes sure that at is not beyond m_size, or the subtraction would wrap.
    bool Terminated(size_t at, size_t length) const {
        size_t room = m_size - at < length ? m_size - at : length;
        return std::memchr(m_data + at, 0, room) != nullptr;
    }
    // The name and the anim reference table that begin an object record.
    bool CheckObject(ByteReader& record, const char* what, uint32_t index);
    bool CheckNode(uint32_t index);
    bool CheckModelData(uint32_t typeData, uint32_t index);
    bool CheckVertexWeights(uint32_t header, int64_t boneCount, uint32_t index);
    bool CheckMaterial(uint32_t index);
    bool CheckSkeleton(uint32_t index);
    bool CheckModelTable(uint32_t table, int32_t count);
    bool CheckParentLoops();
    int16_t ParentOf(uint32_t node) const;

    const uint8_t* m_data;
    const uint8_t* m_base;
    size_t m_baseSize;
    const char* m_fileName;
    ByteReader m_file;   // the base's bytes
    ByteReader m_scene;  // the scene data, once its size is known
    size_t m_size = 0;   // bytes of the scene data
    Table m_skeletons;
    Table m_materials;
    Table m_nodes;
    Table m_lightMasks;
    // Set by CheckModelTable and used as the limit for the model index of each model node.
    uint32_t m_modelCount = 0;
    ReadResult m_result;
};

ReadResult SceneChecker::Check() {
    // The pointers are compared first, because a negative difference would become a huge size in
    // the cast.
    if (m_data < m_base || static_cast<size_t>(m_data - m_base) > m_baseSize) {
        Bad("scene data outside the file");
        return m_result;
    }
    size_t available = m_baseSize - static_cast<size_t>(m_data - m_base);
    // Once this passes, the whole header is present and the scene size is no larger than the bytes
    // available, so the reads below stay inside the file.
    m_result = CheckSceneHeader(m_data, available);
    if (!m_result.Ok()) return m_result;
    ByteReader header(m_data, kSceneHeaderSize);
    header.Seek(kSceneSizeAt);
    // From here the fields are read one after another in their stored order, so these lines cannot
    // be rearranged.
    m_size = header.U32();
    uint32_t skeletons = header.U32();
    int32_t skeletonCount = header.I32();
    uint32_t materials = header.U32();
    int32_t materialCount = header.I32();
    uint32_t nodes = header.U32();
    int32_t nodeCount = header.I32();
    uint32_t lightMasks = header.U32();
    int32_t lightMaskCount = header.I32();
    uint32_t modelTable = header.U32();
    int32_t modelCount = header.I32();
    uint32_t animation = header.U32();
    m_scene = ByteReader(m_data, m_size);

    if (!CheckTable(skeletons, skeletonCount, kSceneSkeletonRecordSize, "skeleton records", &m_skeletons) ||
        !CheckTable(materials, materialCount, kSceneMaterialRecordSize, "material records", &m_materials) ||
        !CheckTable(nodes, nodeCount, kSceneNodeRecordSize, "node records", &m_nodes) ||
        !CheckTable(lightMasks, lightMaskCount, 4, "light masks", &m_lightMasks))
        return m_result;
    // A scene needs at least one node; CheckParentLoops can thus count on a table that is not
    // empty.
    if (m_nodes.count == 0) {
        Bad("no node records");
        return m_result;
    }
    // Comes before the nodes, whose model index is compared with the count stored here.
    if (!CheckModelTable(modelTable, modelCount)) return m_result;
    // Zero means that the scene has no animation. Otherwise room for the animation's header is
    // required, tested by subtraction so that a large offset cannot overflow a sum.
    if (animation != 0 && (animation > m_baseSize || m_baseSize - animation < kAnimHeaderSize)) {
        Bad("animation data outside the file");
        return m_result;
    }
    // Skeletons come before nodes, since a model node takes the bone count from its skeleton's
    // record and relies on it not being negative.
    for (uint32_t i = 0; i < m_skeletons.count; ++i)
        if (!CheckSkeleton(i)) return m_result;
    for (uint32_t i = 0; i < m_materials.count; ++i)
        if (!CheckMaterial(i)) return m_result;
    for (uint32_t i = 0; i < m_nodes.count; ++i)
        if (!CheckNode(i)) return m_result;
    // Runs after every node has passed, because the walk uses parent indices to address its state
    // array. The outcome is already in m_result.
    CheckParentLoops();
    return m_result;
}

// Reads through the caller's reader and leaves it behind the reference count, so callers seek to
// the next field they want.
bool SceneChecker::CheckObject(ByteReader& record, const char* what, uint32_t index) {
    char name[kSceneRecordNameSize];
    record.Bytes(name, sizeof name);
    uint32_t refs = record.U32();
    int32_t count = record.I32();
    if (std::memchr(name, 0, sizeof name) == nullptr) return Bad(what, index);
    if (count < 0 || !Fits(refs, static_cast<uint32_t>(count), kSceneAnimRefSize))
        return Bad("anim references outside the data", index);
    return true;
}

bool SceneChecker::CheckModelTable(uint32_t table, int32_t count) {
    if (count < 0) return Bad("model offset table");
    // With no models the table offset is ignored and m_modelCount stays 0, so a model node is then
    // refused whatever index it has.
    if (count == 0) return true;
    // Dividing the room that is left avoids an overflowing product. In a file of 110 bytes with
    // the table at 100, the 10 bytes left hold two offsets, so a count of 3 is refused.
    if (table > m_baseSize || static_cast<uint32_t>(count) > (m_baseSize - table) / 4) return Bad("model offset table");
    m_modelCount = static_cast<uint32_t>(count);
    ByteReader offsets = m_file.Record(table, 4 * static_cast<size_t>(m_modelCount));
    // An offset equal to the file size is refused too, since no byte lies there.
    for (uint32_t i = 0; i < m_modelCount; ++i)
        if (offsets.U32() >= m_baseSize) return Bad("embedded model outside the file", i);
    return true;
}

bool SceneChecker::CheckSkeleton(uint32_t index) {
    ByteReader record = Entry(m_skeletons.offset, index, kSceneSkeletonRecordSize);
    if (!CheckObject(record, "skeleton name without terminator", index)) return false;
    record.Seek(kSceneSkeletonBonesAt);
    uint32_t bones = record.U32();
    int32_t count = record.I32();
    if (count < 0 || !Fits(bones, static_cast<uint32_t>(count), kSceneBoneRecordSize))
        return Bad("bone records outside the data", index);
    for (int32_t b = 0; b < count; ++b) {
        ByteReader bone = Entry(bones, static_cast<uint32_t>(b), kSceneBoneRecordSize);
        bone.Seek(kSceneBoneParentAt);
        uint32_t parent = bone.U32();
        // A parent must have a lower index than its bone: bone 3 may hang on 0, 1 or 2, and bone 0
        // can only be without a parent. This alone rules out loops among bones, so they need no
        // walk like that of the nodes.
        if (parent != kSceneNoParentBone && parent >= static_cast<uint32_t>(b))
            return Bad("bone parent not before the bone", index);
    }
    return true;
}

bool SceneChecker::CheckMaterial(uint32_t index) {
    ByteReader record = Entry(m_materials.offset, index, kSceneMaterialRecordSize);
    if (!CheckObject(record, "material name without terminator", index)) return false;
    record.Seek(kSceneMaterialDataAt);
    uint32_t material = record.U32();
    // The full record must fit before a pointer to it is formed for the reader below.
    if (!Fits(material, 1, kMaterialRecordSize)) return Bad("material data outside the data", index);
    MaterialRecordData read;
    ReadMaterialRecord(m_data + material, m_data, m_size, m_fileName, &read);
    return true;
}

bool SceneChecker::CheckNode(uint32_t index) {
    ByteReader record = Entry(m_nodes.offset, index, kSceneNodeRecordSize);
    if (!CheckObject(record, "node name without terminator", index)) return false;
    record.Seek(kSceneNodeTypeAt);
    uint16_t type = record.U16();
    record.Seek(kSceneNodeParentAt);
    int16_t parent = record.I16();
    record.Seek(kSceneNodeTypeDataAt);
    uint32_t typeData = record.U32();
    if (type < kSceneRecordPlain || type > kSceneRecordReference)
        return Fail(ReadResult::BadValue("SceneNode: invalid object type", type));
    // A parent of -1 marks a top node. Unlike a bone, a node may name a parent that comes later in
    // the table, which is why loops are looked for separately.
    if (parent < -1 || parent >= static_cast<int64_t>(m_nodes.count)) return Bad("node parent index", index);
    switch (type) {
        case kSceneRecordPlain:
            return true;
        case kSceneRecordModel:
            return CheckModelData(typeData, index);
        case kSceneRecordLight: {
            if (!Fits(typeData, 1, kSceneLightDataSize)) return Bad("light data outside the data", index);
            ByteReader light = m_scene.Record(typeData, kSceneLightDataSize);
            light.Seek(kLightKindAt);
            uint8_t kind = light.U8();
            if (kind != kPointLight && kind != kSpotLight && kind != kDirectionalLight)
                return Fail(ReadResult::BadValue("SceneLight: invalid light type", kind));
            return true;
        }
        case kSceneRecordCamera:
            if (!Fits(typeData, 1, kSceneCameraDataSize)) return Bad("camera data outside the data", index);
            return true;
        case kSceneRecordEnvironment:
            if (!Fits(typeData, 1, kSceneEnvironmentDataSize)) return Bad("environment data outside the data", index);
            return true;
        // The reference kind has no case of its own and is handled here.
        default:
            // The offset is tested first because Terminated subtracts it from the data size. The
            // name may end before its full field length when it lies close to the end of the data.
            if (typeData >= m_size || !Terminated(typeData, kSceneReferenceNameSize))
                return Bad("reference name", index);
            return true;
    }
}

bool SceneChecker::CheckModelData(uint32_t typeData, uint32_t index) {
    if (!Fits(typeData, 1, kSceneModelDataSize)) return Bad("model data outside the data", index);
    ByteReader data = m_scene.Record(typeData, kSceneModelDataSize);
    int16_t model = data.I16();
    uint16_t skeleton = data.U16();
    uint32_t bindings = data.U32();
    int32_t bindingCount = data.I32();
    uint32_t points = data.U32();
    int32_t pointCount = data.I32();
    uint32_t weights = data.U32();
    if (model < 0 || static_cast<uint32_t>(model) >= m_modelCount) return Bad("model index", index);
    // -1 stands for no skeleton and is kept apart from a skeleton with 0 bones: vertex weights
    // skip their bone check only for the former.
    int64_t boneCount = -1;
    if (skeleton != kSceneNoSkeleton) {
        if (skeleton >= m_skeletons.count) return Bad("skeleton index", index);
        ByteReader skeletonRecord = Entry(m_skeletons.offset, skeleton, kSceneSkeletonRecordSize);
        skeletonRecord.Seek(kSceneSkeletonBoneCountAt);
        boneCount = skeletonRecord.I32();
    }
    if (bindingCount < 0 || !Fits(bindings, static_cast<uint32_t>(bindingCount), kSceneMaterialBindingSize))
        return Bad("material bindings outside the data", index);
    for (int32_t b = 0; b < bindingCount; ++b) {
        ByteReader binding = Entry(bindings, static_cast<uint32_t>(b), kSceneMaterialBindingSize);
        // Bindings name materials by index into the scene's material table, whose count was set
        // before any node is checked.
        if (binding.U32() >= m_materials.count) return Bad("material binding index", index);
    }
    if (pointCount < 0 || !Fits(points, static_cast<uint32_t>(pointCount), kSceneAttachmentSize))
        return Bad("attachment points outside the data", index);
    for (int32_t a = 0; a < pointCount; ++a) {
        ByteReader point = Entry(points, static_cast<uint32_t>(a), kSceneAttachmentSize);
        char name[kSceneFileAttachmentNameSize];
        point.Bytes(name, sizeof name);
        int32_t bone = point.I32();
        if (std::memchr(name, 0, sizeof name) == nullptr) return Bad("attachment name without terminator", index);
        // A negative bone is accepted as it is. Without a skeleton the limit is 0, so even bone 0
        // is refused.
        if (bone >= 0 && bone >= (boneCount < 0 ? 0 : boneCount)) return Bad("attachment bone index", index);
    }
    // An offset of 0 means that the model has no vertex weights.
    return weights == 0 || CheckVertexWeights(weights, boneCount, index);
}

// The rules of VertexWeightList::FromImage, so that a bad list stops the load.
bool SceneChecker::CheckVertexWeights(uint32_t header, int64_t boneCount, uint32_t index) {
    if (!Fits(header, 1, VertexWeightList::kHeaderSize)) return Bad("vertex weights outside the data", index);
    ByteReader stored = m_scene.Record(header, VertexWeightList::kHeaderSize);
    uint32_t entries = stored.U32();
    uint32_t count = stored.U32();
    // Both offsets, that of the list's header and that of its entries, count from the start of the
    // scene data.
    if (!Fits(entries, count, VertexWeightList::kStoredEntrySize)) return Bad("vertex weights outside the data", index);
    for (uint32_t v = 0; v < count; ++v) {
        ByteReader entry = Entry(entries, v, VertexWeightList::kStoredEntrySize);
        uint32_t bones[VertexWeightList::kMaxInfluences];
        // An entry stores all its bone slots, each followed by 4 bytes not needed here, and the
        // number of slots in use comes after them. All slots must therefore be read before that
        // number is known.
        for (uint32_t& bone : bones) {
            bone = entry.U32();
            entry.Skip(4);
        }
        int32_t pairs = entry.I32();
        // Also keeps the loop below inside the bones array.
        if (pairs < 1 || pairs > VertexWeightList::kMaxInfluences) return Bad("vertex weight entry", index);
        // Slots beyond the used ones may hold any value. The comparison is made in 64 bits, so a
        // bone of 0xFFFFFFFF counts as large and not as -1.
        for (int32_t k = 0; k < pairs; ++k)
            if (boneCount >= 0 && bones[k] >= boneCount) return Bad("vertex weight bone", index);
    }
    return true;
}

// The caller must pass an index below the node count; the result may be -1 for a top node.
int16_t SceneChecker::ParentOf(uint32_t node) const {
    ByteReader record = Entry(m_nodes.offset, node, kSceneNodeRecordSize);
    record.Seek(kSceneNodeParentAt);
    return record.I16();
}

// Each node's chain is walked once: 1 marks nodes on the walk in progress,
// 2 nodes whose chain is known to end at a top node.
bool SceneChecker::CheckParentLoops() {
    uint8_t* state = static_cast<uint8_t*>(MemAlloc(m_nodes.count));
    std::memset(state, 0, m_nodes.count);
    int64_t looping = -1;
    for (uint32_t i = 0; i < m_nodes.count && looping < 0; ++i) {
        int32_t at = static_cast<int32_t>(i);
        // The walk stops at a top node or at a node seen before. With parents 1, 2, 0 for nodes 0,
        // 1, 2, the walk from 0 marks all three and comes back to 0, still marked 1: a loop. With
        // parents -1, 0, 1, the walk from 1 stops at node 0, already marked 2.
        while (at >= 0 && state[at] == 0) {
            state[at] = 1;
            at = ParentOf(static_cast<uint32_t>(at));
        }
        // A 1 can only come from this walk, as earlier walks have turned their marks into 2.
        if (at >= 0 && state[at] == 1) looping = i;
        // Follows the same chain again and settles its nodes, ending at the first one that is not
        // marked 1. Later walks stop there, so the total work grows with the node count and not
        // with its square.
        for (int32_t walk = static_cast<int32_t>(i); walk >= 0 && state[walk] == 1;
             walk = ParentOf(static_cast<uint32_t>(walk)))
            state[walk] = 2;
    }
    // Freed before the result is formed, so both outcomes release it.
    MemFree(state);
    return looping < 0 || Bad("node parent chain loops", looping);
}

}  // namespace

ReadResult CheckSceneHeader(const uint8_t* data, size_t available) {
    ByteReader header = ByteReader(data, available, "header outside the data").Record(0, kSceneHeaderSize);
    header.Seek(kSceneVersionAt);
    uint32_t version = header.U32();
    // Tested before the version is compared, so that data too short to hold one are reported as
    // such and not as a version mismatch.
    if (header.Failed()) return header.Result();
    if (version != kSceneFileVersion) return ReadResult::VersionMismatch(version, kSceneFileVersion);
    header.Seek(kSceneSizeAt);
    uint32_t sceneSize = header.U32();
    // The whole header must be there before its size is believed.
    header.Seek(kSceneHeaderSize);
    if (header.Failed()) return header.Result();
    // The lower bound keeps the header itself inside the scene data, and the upper bound keeps the
    // scene data inside the bytes at hand.
    if (sceneSize < kSceneHeaderSize || sceneSize > available) return ReadResult::Bad("scene size outside the data");
    return ReadResult();
}

// The data pointer is the scene's start within the file, while base and size describe the whole
// file.
ReadResult CheckSceneData(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName) {
    SceneChecker checker(data, base, size, fileName);
    return checker.Check();
}

// Returns null when the reference is usable, else the text of the fault. Each test guards the
// next: the clip index is bounded before it selects a clip, and the sign of animType is tested
// before the cast.
const char* SceneAnimRefProblem(int clipIndex, int animType, const AnimResource* anim) {
    if (anim == nullptr) return "anim reference without animation data";
    if (clipIndex < 0 || clipIndex >= anim->clips.Num()) return "anim reference to a missing clip";
    if (animType < 0 || !AnimTypeReadsClipType(static_cast<uint32_t>(animType), anim->clips[clipIndex]->clipType))
        return "anim reference to a clip of another type";
    return nullptr;
}

// Expects data that CheckSceneData has passed, since offsets and counts are used here without a
// new range check. A null anim is accepted as long as no record has a reference.
ReadResult CheckSceneAnimRefs(const uint8_t* data, const AnimResource* anim) {
    ByteReader header(data, kSceneHeaderSize);
    header.Seek(kSceneSizeAt);
    ByteReader scene(data, header.U32());
    // Each row gives where the header holds a table's offset, where it holds its count, and the
    // size of one record. Nodes come first, so their faults are reported ahead of those of
    // materials and skeletons.
    const size_t tables[3][3] = {{kSceneNodesAt, kSceneNodeCountAt, kSceneNodeRecordSize},
                                 {kSceneMaterialsAt, kSceneMaterialCountAt, kSceneMaterialRecordSize},
                                 {kSceneSkeletonsAt, kSceneSkeletonCountAt, kSceneSkeletonRecordSize}};
    for (const auto& table : tables) {
        header.Seek(table[0]);
        uint32_t offset = header.U32();
        header.Seek(table[1]);
        int32_t count = header.I32();
        for (int32_t i = 0; i < count; ++i) {
            ByteReader record = scene.Record(offset + static_cast<size_t>(i) * table[2], table[2]);
            record.Seek(kSceneAnimRefsAt);
            uint32_t refs = record.U32();
            int32_t refCount = record.I32();
            ByteReader stored = scene.Record(refs, static_cast<size_t>(refCount) * kSceneAnimRefSize);
            for (int32_t r = 0; r < refCount; ++r) {
                int16_t clipIndex = stored.I16();
                int16_t animType = stored.I16();
                const char* problem = SceneAnimRefProblem(clipIndex, animType, anim);
                // The index reported is that of the record in its table, not that of the reference
                // within the record.
                if (problem != nullptr) return ReadResult::Bad(problem, i);
            }
        }
    }
    return ReadResult();
}
