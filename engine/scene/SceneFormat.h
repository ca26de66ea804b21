#pragma once
// The scene file ("qzscn", version 104): record sizes and field offsets
// shared by the reader and the writer. All fields are little-endian. Offsets
// count from the first byte of the scene data, except the model offset
// table, the model offsets in it and the animation data, which count from
// the base (the start of the enclosing file; the same place for a scene
// file of its own).

#include <cstddef>
#include <cstdint>

constexpr uint32_t kSceneResourceType = 6;
constexpr uint32_t kSceneFileVersion = 104;

// Header, fifteen u32 words: unread, version, unread, size of the scene
// data, then offset and count of the skeleton, material and node records
// and of the light masks, the model offset table and model count (from the
// base), the animation data (from the base; 0 for none).
constexpr size_t kSceneHeaderSize = 60;
constexpr size_t kSceneVersionAt = 4;
constexpr size_t kSceneSizeAt = 12;
constexpr size_t kSceneSkeletonsAt = 16;
constexpr size_t kSceneSkeletonCountAt = 20;
constexpr size_t kSceneMaterialsAt = 24;
constexpr size_t kSceneMaterialCountAt = 28;
constexpr size_t kSceneNodesAt = 32;
constexpr size_t kSceneNodeCountAt = 36;
constexpr size_t kSceneLightMasksAt = 40;
constexpr size_t kSceneLightMaskCountAt = 44;
constexpr size_t kSceneModelTableAt = 48;
constexpr size_t kSceneModelCountAt = 52;
constexpr size_t kSceneAnimationAt = 56;

// Every object record begins with its name and its anim references (offset
// u32 at 48, count i32 at 52); a reference is i16 clip index, i16 anim type.
constexpr int kSceneRecordNameSize = 48;
constexpr size_t kSceneAnimRefsAt = 48;
constexpr size_t kSceneAnimRefCountAt = 52;
constexpr size_t kSceneAnimRefSize = 4;

// Node record: type u16 at 56, parent index i16 at 60 (-1 for a top node),
// flags u32 at 64, transform f32[10] at 68 (position, rotation quaternion,
// scale), type data offset u32 at 108.
constexpr size_t kSceneNodeRecordSize = 112;
constexpr size_t kSceneNodeTypeAt = 56;
constexpr size_t kSceneNodeParentAt = 60;
constexpr size_t kSceneNodeFlagsAt = 64;
constexpr size_t kSceneNodeTransformAt = 68;
constexpr size_t kSceneNodeTypeDataAt = 108;

// Material record: material data offset u32 at 56, light-mask index u32 at 60.
constexpr size_t kSceneMaterialRecordSize = 64;
constexpr size_t kSceneMaterialDataAt = 56;
constexpr size_t kSceneMaterialLightMaskAt = 60;
constexpr uint32_t kSceneNoLightMask = 0xFFFFFFFFu;

// Skeleton record: bone records offset u32 at 56, bone count i32 at 60. A
// bone record is the rest transform f32[10], then the parent bone u32
// (kSceneNoParentBone for a root), which comes before it.
constexpr size_t kSceneSkeletonRecordSize = 64;
constexpr size_t kSceneSkeletonBonesAt = 56;
constexpr size_t kSceneSkeletonBoneCountAt = 60;
constexpr size_t kSceneBoneRecordSize = 44;
constexpr size_t kSceneBoneParentAt = 40;
constexpr uint32_t kSceneNoParentBone = 0xFFFFFFFFu;

// Model node type data: model index i16 at 0, skeleton index u16 at 2
// (kSceneNoSkeleton for none), material bindings offset u32 at 4 and count
// i32 at 8, attachment points offset u32 at 12 and count i32 at 16, vertex
// weight data offset u32 at 20 (0 for none).
constexpr size_t kSceneModelDataSize = 24;
constexpr uint16_t kSceneNoSkeleton = 0xFFFF;
// Material binding: material record index u32, then a 512-bit mesh mask.
constexpr size_t kSceneMaterialBindingSize = 68;
constexpr int kSceneFileMeshMaskBits = 512;
// Attachment point: name char[64], bone index i32 at 64 (negative: the
// node itself), position f32[3] at 68, rotation quaternion f32[4] at 80.
constexpr size_t kSceneAttachmentSize = 96;
constexpr int kSceneFileAttachmentNameSize = 64;

// Reference node type data: the scene's name with its terminator.
constexpr int kSceneReferenceNameSize = 512;

// The node types of the file (the object types 1 to 6).
enum SceneNodeRecordType : uint16_t {
    kSceneRecordPlain = 1,
    kSceneRecordModel = 2,
    kSceneRecordLight = 3,
    kSceneRecordCamera = 4,
    kSceneRecordEnvironment = 5,
    kSceneRecordReference = 6,
};
