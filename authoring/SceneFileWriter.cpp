/*
 * Turns a scene definition into one block of bytes in two passes. CheckScene first validates the
 * indices, names and ranges, so the write helpers can narrow and index without checks of their
 * own. BuildSceneData then writes fixed-size records with zeros for unknown offsets, appends the
 * variable-size data and patches each offset once its target's position is known, the header last.
 * Embedded models and the animation follow, built by their own writers. The file functions are
 * thin layers over BuildSceneData.
 */
#include "authoring/SceneFileWriter.h"

#include "authoring/ByteWriter.h"
#include "engine/scene/SceneFormat.h"

namespace {

bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// The name must be strictly shorter than its field so that a zero byte always follows it, and an
// embedded zero is refused because it would end the name early.
bool NameFits(const std::string& name, size_t field) {
    return name.size() < field && name.find('\0') == std::string::npos;
}

// Nothing is in range of an empty table, so a model node, for example, needs at least one model in
// the scene.
bool InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// The limits of 32767 matter because WriteAnimRefs stores both numbers in 16 bits. An empty list
// passes even when the scene has no animation.
bool CheckAnims(const std::vector<SceneAnimRefDef>& anims, const SceneFileDef& scene, const std::string& owner,
                std::string* error) {
    for (const SceneAnimRefDef& ref : anims) {
        if (!scene.hasAnimation) return Fail(error, "anim references without animation in " + owner);
        if (!InRange(ref.clip, scene.animation.clips.size()) || ref.clip > 32767)
            return Fail(error, "clip index out of range in " + owner);
        if (ref.animType < 0 || ref.animType > 32767) return Fail(error, "anim type out of range in " + owner);
    }
    return true;
}

// Checks a model node against the scene's own tables; WriteModelData relies on this when it casts
// indices and sets mask bits.
bool CheckModelNode(const SceneModelNodeDef& model, const SceneFileDef& scene, const std::string& node,
                    std::string* error) {
    if (!InRange(model.model, scene.models.size()) || model.model > 32767)
        return Fail(error, "model index out of range in " + node);
    // -1 is the only negative value accepted. Real indices stay below 0xFFFF since the field is 16
    // bits wide and WriteModelData marks a missing skeleton with kSceneNoSkeleton.
    if (model.skeleton != -1 && (!InRange(model.skeleton, scene.skeletons.size()) || model.skeleton >= 0xFFFF))
        return Fail(error, "skeleton index out of range in " + node);
    // Without a skeleton the count is 0, so an attachment can then only name a negative bone,
    // meaning the node itself.
    size_t bones = model.skeleton >= 0 ? scene.skeletons[model.skeleton].bones.size() : 0;
    for (const SceneMaterialBindingDef& binding : model.materials) {
        if (!InRange(binding.material, scene.materials.size()))
            return Fail(error, "material index out of range in " + node);
        for (int mesh : binding.meshes)
            if (!InRange(mesh, kSceneFileMeshMaskBits)) return Fail(error, "mesh index out of range in " + node);
    }
    for (const SceneAttachmentDef& point : model.attachments) {
        if (!NameFits(point.name, kSceneFileAttachmentNameSize))
            return Fail(error, "attachment name too long: " + point.name);
        if (point.bone >= 0 && static_cast<size_t>(point.bone) >= bones)
            return Fail(error, "attachment bone out of range in " + node);
    }
    // These entries are checked even when hasVertexWeights is false and they will not be written.
    // Without a skeleton, bone numbers are not compared with anything.
    for (const SceneVertexWeightDef& weights : model.vertexWeights) {
        if (weights.bones.empty() || weights.bones.size() > 4 || weights.bones.size() != weights.weights.size())
            return Fail(error, "vertex weights need 1 to 4 bones with a weight each in " + node);
        for (uint32_t bone : weights.bones)
            if (model.skeleton >= 0 && bone >= bones) return Fail(error, "vertex weight bone out of range in " + node);
    }
    return true;
}

// Stops at the first broken rule and leaves its reason in *error. It runs before a byte is
// written, so a refused scene costs no partial output.
bool CheckScene(const SceneFileDef& scene, std::string* error) {
    if (scene.nodes.empty()) return Fail(error, "a scene needs a top node");
    // Node parents are written as signed 16-bit indices, which must be able to reach every node.
    if (scene.nodes.size() > 32767) return Fail(error, "too many nodes");
    for (const SceneSkeletonDef& skeleton : scene.skeletons) {
        if (!NameFits(skeleton.name, kSceneRecordNameSize))
            return Fail(error, "skeleton name too long: " + skeleton.name);
        if (!CheckAnims(skeleton.anims, scene, skeleton.name, error)) return false;
        // Parents come before their children: bone 0 can only have -1, while bone 2 may have -1, 0
        // or 1. A bone naming itself fails too.
        for (size_t b = 0; b < skeleton.bones.size(); ++b)
            if (skeleton.bones[b].parent < -1 || skeleton.bones[b].parent >= static_cast<int>(b))
                return Fail(error, "bone parent must be an earlier bone in " + skeleton.name);
    }
    for (const SceneMaterialDef& material : scene.materials) {
        if (!NameFits(material.name, kSceneRecordNameSize))
            return Fail(error, "material name too long: " + material.name);
        if (!CheckAnims(material.anims, scene, material.name, error)) return false;
        // kSceneNoLightMask means no mask and is exempt from the range check, so it is valid even
        // with an empty list.
        if (material.lightMaskIndex != kSceneNoLightMask && material.lightMaskIndex >= scene.lightMasks.size())
            return Fail(error, "light mask index out of range in " + material.name);
    }
    for (const SceneNodeDef& node : scene.nodes) {
        if (!NameFits(node.name, kSceneRecordNameSize)) return Fail(error, "node name too long: " + node.name);
        if (node.type < kSceneRecordPlain || node.type > kSceneRecordReference)
            return Fail(error, "node type out of range in " + node.name);
        // Unlike a bone's parent, a node's parent may stand later in the list.
        if (node.parent < -1 || node.parent >= static_cast<int>(scene.nodes.size()))
            return Fail(error, "parent index out of range in " + node.name);
        if (!CheckAnims(node.anims, scene, node.name, error)) return false;
        // Only the data belonging to the node's own type is checked, as only that is written;
        // leftovers in the other members do no harm.
        if (node.type == kSceneRecordModel && !CheckModelNode(node.model, scene, node.name, error)) return false;
        if (node.type == kSceneRecordLight && (node.light.kind < 1 || node.light.kind > 3))
            return Fail(error, "light kind out of range in " + node.name);
        if (node.type == kSceneRecordReference &&
            (node.reference.empty() || !NameFits(node.reference, kSceneReferenceNameSize)))
            return Fail(error, "reference name empty or too long in " + node.name);
    }
    return true;
}

// Points the record at the current end of the output and appends the references there, 4 bytes
// each. The count is already in the record; for an empty list the offset is still set, but nothing
// is written behind it.
void WriteAnimRefs(ByteWriter& w, size_t record, const std::vector<SceneAnimRefDef>& anims) {
    w.PatchU32(record + kSceneAnimRefsAt, static_cast<uint32_t>(w.Position()));
    for (const SceneAnimRefDef& ref : anims) {
        w.U16(static_cast<uint16_t>(ref.clip));
        w.U16(static_cast<uint16_t>(ref.animType));
    }
}

void WriteFloats(ByteWriter& w, const float* values, int count) {
    for (int i = 0; i < count; ++i) w.F32(values[i]);
}

// Starts with a 24-byte block whose offsets at 4, 12 and 20 are zero until the bindings,
// attachments and vertex weights are placed. Those offsets count from the start of the scene data,
// not from this block.
void WriteModelData(ByteWriter& w, const SceneModelNodeDef& model) {
    size_t at = w.Position();
    w.U16(static_cast<uint16_t>(model.model));
    w.U16(model.skeleton < 0 ? kSceneNoSkeleton : static_cast<uint16_t>(model.skeleton));
    w.U32(0);
    w.I32(static_cast<int32_t>(model.materials.size()));
    w.U32(0);
    w.I32(static_cast<int32_t>(model.attachments.size()));
    w.U32(0);
    w.PatchU32(at + 4, static_cast<uint32_t>(w.Position()));
    for (const SceneMaterialBindingDef& binding : model.materials) {
        w.U32(static_cast<uint32_t>(binding.material));
        uint32_t mask[kSceneFileMeshMaskBits / 32] = {};
        // One bit per mesh, lowest bit first: mesh 37 sets bit 5 of word 1. A mesh listed twice
        // sets the same bit again.
        for (int mesh : binding.meshes) mask[mesh / 32] |= 1u << (mesh % 32);
        for (uint32_t word : mask) w.U32(word);
    }
    w.PatchU32(at + 12, static_cast<uint32_t>(w.Position()));
    for (const SceneAttachmentDef& point : model.attachments) {
        w.Name(point.name, kSceneFileAttachmentNameSize);
        w.I32(point.bone);
        WriteFloats(w, point.position, 3);
        WriteFloats(w, point.rotation, 4);
    }
    // The offset at 20 stays 0 here, which tells a node without vertex weights from one with an
    // empty list.
    if (!model.hasVertexWeights) return;
    size_t header = w.Position();
    w.PatchU32(at + 20, static_cast<uint32_t>(header));
    // The weight records start right behind this 12-byte header of offset, count and a zero.
    w.U32(static_cast<uint32_t>(header + 12));
    w.U32(static_cast<uint32_t>(model.vertexWeights.size()));
    w.U32(0);
    for (const SceneVertexWeightDef& weights : model.vertexWeights) {
        // Every record has four bone and weight pairs plus a count, 4 * 8 + 4 = 36 bytes. With two
        // influences the last two pairs are zero and the count is 2.
        for (size_t k = 0; k < 4; ++k) {
            w.U32(k < weights.bones.size() ? weights.bones[k] : 0);
            w.F32(k < weights.weights.size() ? weights.weights[k] : 0.0f);
        }
        w.I32(static_cast<int32_t>(weights.bones.size()));
    }
}

void WriteTypeData(ByteWriter& w, const SceneNodeDef& node) {
    switch (node.type) {
        case kSceneRecordModel:
            WriteModelData(w, node.model);
            break;
        case kSceneRecordLight: {
            const SceneLightDef& light = node.light;
            w.U32(light.diffuse);
            w.U32(light.specular);
            w.U32(light.shadow);
            w.F32(light.intensity);
            w.F32(light.rangeOrCone);
            w.F32(light.spotRange);
            w.F32(light.innerCone);
            w.U8(static_cast<uint8_t>(light.kind));
            w.U8(light.castsShadow ? 1 : 0);
            // The padding puts lightMask at offset 32, since seven 4-byte values and two single
            // bytes end at 30.
            w.Zeros(2);
            w.U32(light.lightMask);
            break;
        }
        case kSceneRecordCamera: {
            const SceneCameraDef& camera = node.camera;
            const float values[8] = {camera.fovY,   camera.aspect, camera.left,  camera.right,
                                     camera.bottom, camera.top,    camera.zNear, camera.zFar};
            WriteFloats(w, values, 8);
            w.U32(camera.perspective ? 1 : 0);
            break;
        }
        case kSceneRecordEnvironment:
            w.U32(node.environment.ambient);
            w.U32(node.environment.fog);
            w.F32(node.environment.fogStart);
            w.F32(node.environment.fogEnd);
            break;
        // Only reference nodes arrive here: CheckScene bounds the type and BuildSceneData skips
        // plain nodes. The name is stored with a terminating zero at its own length, not padded to
        // a field.
        default:
            w.Bytes(node.reference);
            w.U8(0);
            break;
    }
}

}  // namespace

// Offsets of records and their data count from the start of this block, while those of the model
// table, models and animation count from the base and include position. With position 256, a table
// at 1024 here is stored as 1280. *bytes is assigned only on success.
bool BuildSceneData(const SceneFileDef& scene, size_t position, std::string* bytes, std::string* error) {
    if (!CheckScene(scene, error)) return false;
    ByteWriter w;
    w.U32(0);
    w.U32(kSceneFileVersion);
    // The rest of the header is reserved now and patched at the end, when the positions and total
    // size are known.
    w.Zeros(kSceneHeaderSize - 8);

    // All records are written before any of their variable-size data, so each table is contiguous
    // and record i can be found again as start + i * record size. The fields written here must
    // therefore add up to the record size constants.
    size_t skeletons = w.Position();
    for (const SceneSkeletonDef& skeleton : scene.skeletons) {
        w.Name(skeleton.name, kSceneRecordNameSize);
        w.U32(0);
        w.I32(static_cast<int32_t>(skeleton.anims.size()));
        w.U32(0);
        w.I32(static_cast<int32_t>(skeleton.bones.size()));
    }
    size_t materials = w.Position();
    for (const SceneMaterialDef& material : scene.materials) {
        w.Name(material.name, kSceneRecordNameSize);
        w.U32(0);
        w.I32(static_cast<int32_t>(material.anims.size()));
        w.U32(0);
        w.U32(material.lightMaskIndex);
    }
    size_t nodes = w.Position();
    for (const SceneNodeDef& node : scene.nodes) {
        w.Name(node.name, kSceneRecordNameSize);
        w.U32(0);
        w.I32(static_cast<int32_t>(node.anims.size()));
        w.U16(static_cast<uint16_t>(node.type));
        w.U16(0);
        // A parent of -1 becomes 0xFFFF.
        w.U16(static_cast<uint16_t>(static_cast<int16_t>(node.parent)));
        w.U16(0);
        w.U32(node.flags);
        WriteFloats(w, node.transform, 10);
        w.U32(0);
    }
    size_t lightMasks = w.Position();
    for (uint32_t mask : scene.lightMasks) w.U32(mask);

    // Second pass: appends what the records refer to and fills in their offsets, in the same order
    // as the tables.
    for (size_t i = 0; i < scene.skeletons.size(); ++i) {
        size_t record = skeletons + i * kSceneSkeletonRecordSize;
        WriteAnimRefs(w, record, scene.skeletons[i].anims);
        w.PatchU32(record + kSceneSkeletonBonesAt, static_cast<uint32_t>(w.Position()));
        for (const SceneBoneDef& bone : scene.skeletons[i].bones) {
            WriteFloats(w, bone.rest, 10);
            w.U32(bone.parent < 0 ? kSceneNoParentBone : static_cast<uint32_t>(bone.parent));
        }
    }
    for (size_t i = 0; i < scene.materials.size(); ++i) {
        size_t record = materials + i * kSceneMaterialRecordSize;
        WriteAnimRefs(w, record, scene.materials[i].anims);
        w.Align(4);
        size_t data = WriteMaterialRecord(w, scene.materials[i].material);
        // The stored offset is the one WriteMaterialRecord returns, not the position before the
        // call.
        w.PatchU32(record + kSceneMaterialDataAt, static_cast<uint32_t>(data));
    }
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        size_t record = nodes + i * kSceneNodeRecordSize;
        WriteAnimRefs(w, record, scene.nodes[i].anims);
        // A plain node has no type data and its offset stays 0.
        if (scene.nodes[i].type == kSceneRecordPlain) continue;
        // Needed because the reference name of an earlier node can end at any byte.
        w.Align(4);
        w.PatchU32(record + kSceneNodeTypeDataAt, static_cast<uint32_t>(w.Position()));
        WriteTypeData(w, scene.nodes[i]);
    }

    // Alignment is counted within this block, so it holds relative to the base only if position is
    // a multiple of 16.
    w.Align(16);
    size_t table = w.Position();
    // The table is reserved whole before the first model, because each entry is known only when
    // the models before it have been built and appended.
    for (size_t i = 0; i < scene.models.size(); ++i) w.U32(0);
    for (size_t i = 0; i < scene.models.size(); ++i) {
        w.Align(16);
        size_t at = w.Position();
        std::string model;
        // The model is told its distance from the base, the same value that goes into its table
        // entry. A failure here ends the whole build with the reason the model writer gave.
        if (!BuildModelData(scene.models[i], position + at, &model, error)) return false;
        w.PatchU32(table + 4 * i, static_cast<uint32_t>(position + at));
        w.Bytes(model);
    }
    // Stays 0 in the header when the scene has no animation.
    uint32_t animation = 0;
    if (scene.hasAnimation) {
        w.Align(16);
        size_t at = w.Position();
        std::string anim;
        if (!BuildAnimData(scene.animation, position + at, &anim, error)) return false;
        animation = static_cast<uint32_t>(position + at);
        w.Bytes(anim);
    }

    // The size is taken after the last append, so it covers the embedded models and animation too.
    w.PatchU32(kSceneSizeAt, static_cast<uint32_t>(w.Position()));
    w.PatchU32(kSceneSkeletonsAt, static_cast<uint32_t>(skeletons));
    w.PatchU32(kSceneSkeletonCountAt, static_cast<uint32_t>(scene.skeletons.size()));
    w.PatchU32(kSceneMaterialsAt, static_cast<uint32_t>(materials));
    w.PatchU32(kSceneMaterialCountAt, static_cast<uint32_t>(scene.materials.size()));
    w.PatchU32(kSceneNodesAt, static_cast<uint32_t>(nodes));
    w.PatchU32(kSceneNodeCountAt, static_cast<uint32_t>(scene.nodes.size()));
    w.PatchU32(kSceneLightMasksAt, static_cast<uint32_t>(lightMasks));
    w.PatchU32(kSceneLightMaskCountAt, static_cast<uint32_t>(scene.lightMasks.size()));
    w.PatchU32(kSceneModelTableAt, static_cast<uint32_t>(position + table));
    w.PatchU32(kSceneModelCountAt, static_cast<uint32_t>(scene.models.size()));
    w.PatchU32(kSceneAnimationAt, animation);
    *bytes = w.Data();
    return true;
}

bool BuildSceneFile(const SceneFileDef& scene, std::string* bytes, std::string* error) {
    // Position 0 makes the start of the file the base, so both kinds of offset count from the same
    // place.
    return BuildSceneData(scene, 0, bytes, error);
}

bool WriteSceneFile(const std::string& path, const SceneFileDef& scene, std::string* error) {
    std::string bytes;
    // Building comes first, so an invalid scene never gets as far as touching the file at path.
    if (!BuildSceneFile(scene, &bytes, error)) return false;
    ByteWriter w;
    w.Bytes(bytes);
    if (!w.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
