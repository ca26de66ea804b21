#pragma once
// The layout of model data ("qzmod", version 40). Offsets in the records
// count from the base the caller passes: the start of the file for a model
// of its own, the start of the containing file's data for an embedded one.
//
// Header, 112 bytes: version at 4; name char[32] at 12 (embedded models);
// mesh records offset and count at 44, 48; material records offset and
// count at 52, 56; silhouette record offset at 60 (0 none); bone table
// offset at 68 (0 none); bounding sphere at 72; points E and F at 88, 100.
// Mesh record, 60 bytes: part records offset and count at 32, 36; material
// index at 40 (-1 for the default flat material); bounding sphere at 44.
// Part record, 136 bytes: vertex stream record at 0; index stream record at
// 64; bounding sphere at 84; points A and B at 100, 112; bone index list
// (u16) offset and count at 128, 132. Bone table: records offset and count.
// Bone record, 144 bytes: bind transform (10 floats) at 0; bounding sphere
// at 40; points C and D at 56, 68; mesh mask (16 words) at 80. Silhouette
// record, 92 bytes: packed elements at 0 (the offsets of the first two at
// bytes 3 and 7); vertex data offset, count and stride at 36, 40, 44;
// triangle indices (u16, three per triangle) at 64; face normals at 72;
// triangle count at 76; edges (four i16 each) offset and count at 84, 88.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kModelResourceType = 5;
constexpr uint32_t kModelFileVersion = 40;

constexpr size_t kModelHeaderSize = 112;
constexpr size_t kModelMeshRecordSize = 60;
constexpr size_t kModelPartRecordSize = 136;
constexpr size_t kModelBoneTableSize = 8;
constexpr size_t kModelBoneRecordSize = 144;
constexpr size_t kModelSilhouetteRecordSize = 92;
constexpr size_t kModelNameSize = 32;
constexpr size_t kModelEdgeSize = 8;
constexpr size_t kModelMeshMaskBytes = 64;

// The skinning palette, the mesh masks and a part's sub-palette.
constexpr int kModelMaxBones = 512;
constexpr int kModelMaxMeshes = 512;
constexpr int kModelMaxPartBones = 48;

// Header fields.
constexpr size_t kModelVersionAt = 4;
constexpr size_t kModelNameAt = 12;
constexpr size_t kModelMeshesAt = 44;
constexpr size_t kModelMaterialsAt = 52;
constexpr size_t kModelSilhouetteAt = 60;
constexpr size_t kModelBonesAt = 68;
constexpr size_t kModelBoundsAt = 72;
constexpr size_t kModelPointEAt = 88;
constexpr size_t kModelPointFAt = 100;

// Mesh record fields.
constexpr size_t kMeshPartsAt = 32;
constexpr size_t kMeshMaterialAt = 40;
constexpr size_t kMeshBoundsAt = 44;

// Part record fields.
constexpr size_t kPartIndexStreamAt = 64;
constexpr size_t kPartBoundsAt = 84;
constexpr size_t kPartPointAAt = 100;
constexpr size_t kPartPointBAt = 112;
constexpr size_t kPartBoneIndicesAt = 128;

// Bone record fields.
constexpr size_t kBoneBoundsAt = 40;
constexpr size_t kBonePointCAt = 56;
constexpr size_t kBonePointDAt = 68;
constexpr size_t kBoneMaskAt = 80;

// Silhouette record fields.
constexpr size_t kSilhouettePositionOffsetAt = 3;
constexpr size_t kSilhouetteNormalOffsetAt = 7;
constexpr size_t kSilhouetteVerticesAt = 36;
constexpr size_t kSilhouetteTrianglesAt = 64;
constexpr size_t kSilhouetteIndexCountAt = 68;
constexpr size_t kSilhouetteFaceNormalsAt = 72;
constexpr size_t kSilhouetteTriangleCountAt = 76;
constexpr size_t kSilhouetteEdgesAt = 84;
