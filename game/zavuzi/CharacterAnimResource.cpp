/*
 * Turns the bytes of a character animation file into clips, sets and model nodes. LoadBytes first
 * has CheckCharacterAnimFile prove every count, offset and index it will use, and then reads
 * without further tests, so a new field needs its check there too. Sets point into the clip array,
 * and the models are built from a copy of the embedded scene. A second model comes from that scene
 * or, failing that, from a separate scene file named by a clip, which is loaded last because
 * waiting for it may overwrite the input bytes.
 */
#include "game/zavuzi/CharacterAnimResource.h"

#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"

namespace {

constexpr char kClassName[] = "Character Anim Resource";
constexpr char kSceneClassName[] = "SceneResource";
// The buffer the second model's scene name is formed in.
constexpr int kSceneNameSize = 64;

// Tests nothing: the clip table must have passed the file check, and clip must lie below its
// count.
const uint8_t* ClipRecord(const uint8_t* data, int32_t clip) {
    return data + ReadLE32(data + kCharacterAnimClipsAt) + static_cast<size_t>(clip) * kCharacterClipRecordSize;
}

const uint8_t* SetRecord(const uint8_t* data, int32_t set) {
    return data + ReadLE32(data + kCharacterAnimSetsAt) + static_cast<size_t>(set) * kCharacterSetRecordSize;
}

// The text of a fixed field, which need not hold a terminator, cut to fit.
void CopyField(char* dst, int dstSize, const uint8_t* field, size_t fieldSize) {
    // The + 1 keeps room for the terminator, so a full 32-byte field going into a 32-byte buffer
    // is cut to 31 characters.
    size_t length = 0;
    while (length < fieldSize && length + 1 < static_cast<size_t>(dstSize) && field[length] != 0) ++length;
    std::memcpy(dst, field, length);
    dst[length] = '\0';
}

// Box2D aborts on a dynamic body whose inertia comes out 0 or less: a
// zero-area box, a box so small its inertia underflows, or a centre so far off
// that the inertia cancels away. Game boxes are a few units across.
constexpr float kMinBoxSize = 0.01f;
constexpr float kMaxBoxExtent = 1000.0f;

// The finite test also turns away values that are not numbers. Both limits are inclusive: 0.01 and
// 1000 pass.
bool IsBoxSize(float value) { return std::isfinite(value) && value >= kMinBoxSize && value <= kMaxBoxExtent; }
bool IsBoxCentre(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxBoxExtent; }

ReadResult CheckSet(const uint8_t* record, int32_t index, int32_t clipCount) {
    int32_t first = ReadLEI32(record + kCharacterSetFirstClipAt);
    int32_t count = ReadLEI32(record + kCharacterSetClipCountAt);
    // Summed in 64 bits, since two large 32-bit values from the file could overflow and slip under
    // the limit. With 5 clips, first 3 and count 2 pass, while first 4 and count 2 need a sixth
    // clip and fail.
    if (first < 0 || count < 0 || static_cast<int64_t>(first) + count > clipCount)
        return ReadResult::Bad("clips of set", index);
    // Without the flag the four box floats are never used by the check, so they may hold anything.
    if (ReadLE32(record + kCharacterSetHasBoxAt) == 0) return ReadResult();
    const uint8_t* centre = record + kCharacterSetBoxCentreAt;
    const uint8_t* size = record + kCharacterSetBoxSizeAt;
    if (!IsBoxCentre(ReadLEFloat(centre)) || !IsBoxCentre(ReadLEFloat(centre + 4)) || !IsBoxSize(ReadLEFloat(size)) ||
        !IsBoxSize(ReadLEFloat(size + 4)))
        return ReadResult::Bad("box of set", index);
    return ReadResult();
}

// The node record index of the scene must be a model node: the animators bind it as one.
bool IsModelNode(const uint8_t* scene, int32_t node) {
    // The index is tested before the record address is formed from it. Relies on the scene itself
    // having been checked already, because its node count and table offset are taken as they are.
    if (node < 0 || node >= ReadLEI32(scene + kSceneNodeCountAt)) return false;
    const uint8_t* record = scene + ReadLE32(scene + kSceneNodesAt) + static_cast<size_t>(node) * kSceneNodeRecordSize;
    return ReadLE16(record + kSceneNodeTypeAt) == kSceneRecordModel;
}

// The scene file a set 30 clip names: the name as it is when it has an
// extension, else with ".qzscn" behind it (behind a trailing dot too).
void FormSceneName(char (&out)[kSceneNameSize], const char* clipName) {
    StrCopy(out, clipName, kSceneNameSize);
    const char* dot = std::strrchr(out, '.');
    // "run" becomes "run.qzscn", "run." becomes "run..qzscn", and "run.abc" stays as it is, to be
    // judged later by its type.
    if (dot == nullptr || dot[1] == '\0') StrAppend(out, ".qzscn", kSceneNameSize);
}

}  // namespace

ReadResult CheckCharacterAnimFile(const uint8_t* data, size_t size, const char* fileName, const char** className) {
    if (className != nullptr) *className = kClassName;
    // Asks for just the 8 bytes that reach the version. A file of another version is then reported
    // as a mismatch even when it is shorter than this version's header.
    if (data == nullptr || size < kCharacterAnimVersionAt + 4) return ReadResult::Bad("header");
    uint32_t version = ReadLE32(data + kCharacterAnimVersionAt);
    if (version != kCharacterAnimVersion) return ReadResult::VersionMismatch(version, kCharacterAnimVersion);
    if (size < kCharacterAnimHeaderSize) return ReadResult::Bad("header");

    int32_t clipCount = ReadLEI32(data + kCharacterAnimClipCountAt);
    // The sign is tested before the cast, which would turn a negative count into a huge unsigned
    // one.
    if (clipCount < 0 || !TableFits(ReadLE32(data + kCharacterAnimClipsAt), static_cast<uint32_t>(clipCount),
                                    kCharacterClipRecordSize, size))
        return ReadResult::Bad("clip table");
    int32_t setCount = ReadLEI32(data + kCharacterAnimSetCountAt);
    if (setCount < 0 || !TableFits(ReadLE32(data + kCharacterAnimSetsAt), static_cast<uint32_t>(setCount),
                                   kCharacterSetRecordSize, size))
        return ReadResult::Bad("set table");
    // Comes after both table checks: SetRecord reads inside the set table, and each set's range is
    // measured against a clip count known to fit the file.
    for (int32_t i = 0; i < setCount; ++i) {
        ReadResult result = CheckSet(SetRecord(data, i), i, clipCount);
        if (!result.Ok()) return result;
    }

    uint32_t sceneAt = ReadLE32(data + kCharacterAnimSceneAt);
    // Also keeps size - sceneAt below from wrapping around.
    if (sceneAt >= size) return ReadResult::Bad("scene offset");
    const uint8_t* scene = data + sceneAt;
    ReadResult result = CheckSceneHeader(scene, size - sceneAt);
    // The header check is given the bytes from the scene's start, the data check the whole file,
    // because the scene's offsets count from the first byte of the file.
    if (result.Ok()) result = CheckSceneData(scene, data, size, fileName);
    if (!result.Ok()) {
        // Reports the fault under the scene reader's class, so the message points at the embedded
        // scene and not at the tables around it.
        if (className != nullptr) *className = kSceneClassName;
        return result;
    }
    if (!IsModelNode(scene, ReadLEI32(data + kCharacterAnimMainNodeAt))) return ReadResult::Bad("main model node");
    int32_t second = ReadLEI32(data + kCharacterAnimSecondNodeAt);
    // A negative index means no second model here and passes; 0 is a real node index and is
    // checked.
    if (second >= 0 && !IsModelNode(scene, second)) return ReadResult::Bad("second model node");
    return ReadResult();
}

CharacterAnimResource::CharacterAnimResource(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(CharacterAnimResource)));
}

CharacterAnimResource::~CharacterAnimResource() {
    // Gives back the one reference held on each model. Either can be null, when nothing was loaded
    // or there is no second model.
    if (mainModel != nullptr) mainModel->Release();
    if (secondModel != nullptr) secondModel->Release();
}

Resource* CharacterAnimResource::Create(ResourceId resourceId) { return new CharacterAnimResource(resourceId); }

void CharacterAnimResource::RegisterType() {
    // CreateWorlds, which registers it, may run again to rebuild the worlds.
    if (ResourceManager::GetType(kCharacterAnimResourceType) != nullptr) return;
    const char* const extensions[] = {"charanim"};
    ResourceManager::RegisterType(kCharacterAnimResourceType, Create, extensions, 1);
}

void CharacterAnimResource::UnregisterType() { ResourceManager::UnregisterType(kCharacterAnimResourceType); }

const char* CharacterAnimResource::GetName() {
    ResourceRecord* record = GetDatabaseRecord();
    return record != nullptr ? record->name : "(unnamed character animation)";
}

void CharacterAnimResource::Load(DataBuffer* data) {
    // A missing buffer goes on as null with size 0, which the file check reports as a bad header.
    LoadBytes(data != nullptr ? data->data : nullptr, data != nullptr ? data->used : 0);
    SetLoaded();
}

void CharacterAnimResource::LoadBytes(const uint8_t* data, size_t size) {
    const char* className = kClassName;
    ReadResult result = CheckCharacterAnimFile(data, size, GetName(), &className);
    // A bad file is fatal here; all reads below rely on the check having passed.
    if (!result.Ok()) FailBadFile(className, GetName(), result);

    int32_t clipCount = ReadLEI32(data + kCharacterAnimClipCountAt);
    int32_t setCount = ReadLEI32(data + kCharacterAnimSetCountAt);
    scale = ReadLEFloat(data + kCharacterAnimScaleAt);
    // Sized once, before any set is built: sets keep raw pointers into this array, so it must not
    // grow or be reallocated afterwards.
    clips.SetNum(clipCount);
    for (int32_t i = 0; i < clipCount; ++i) {
        const uint8_t* record = ClipRecord(data, i);
        CharacterClip& clip = clips[i];
        CopyField(clip.name, kCharacterClipNameSize, record, kCharacterClipNameSize);
        clip.loop = ReadLE32(record + kCharacterClipLoopAt) != 0;
        clip.weight = ReadLEFloat(record + kCharacterClipWeightAt);
    }

    // Stays -1 when no set names a scene. With several such sets the last one in the file wins.
    int32_t secondModelClip = -1;
    sets.Reserve(setCount);
    for (int32_t i = 0; i < setCount; ++i) {
        const uint8_t* record = SetRecord(data, i);
        CharacterAnimSet set;
        set.id = ReadLEI32(record + kCharacterSetIdAt);
        int32_t first = ReadLEI32(record + kCharacterSetFirstClipAt);
        set.clipCount = ReadLEI32(record + kCharacterSetClipCountAt);
        // Not an animation set: its first clip names the second model's scene.
        if (set.id == kCharacterSecondModelSetId && set.clipCount > 0) {
            secondModelClip = first;
            continue;
        }
        // Points at the resource's own clip rather than a copy, so a set is valid only as long as
        // the resource. Two sets may share clips.
        set.clips = clips.Data() + first;
        set.hasBox = ReadLE32(record + kCharacterSetHasBoxAt) != 0;
        set.boxCentre = Vector4(ReadLEFloat(record + kCharacterSetBoxCentreAt),
                                ReadLEFloat(record + kCharacterSetBoxCentreAt + 4), 0.0f, 0.0f);
        set.boxSize = Vector4(ReadLEFloat(record + kCharacterSetBoxSizeAt),
                              ReadLEFloat(record + kCharacterSetBoxSizeAt + 4), 0.0f, 0.0f);
        sets.Append(set);
    }

    // Everything else of the header is taken before another file is waited
    // for below: that wait may refill the read buffer these bytes lie in.
    CopyField(name, kCharacterAnimNameSize, data + kCharacterAnimNameAt, kCharacterAnimNameSize);
    CopyField(effectName, kCharacterAnimEffectNameSize, data + kCharacterAnimEffectNameAt,
              kCharacterAnimEffectNameSize);
    std::memcpy(trailAnchors, data + kCharacterAnimTrailAnchorsAt, kCharacterAnimTrailAnchorsSize);
    int32_t mainNode = ReadLEI32(data + kCharacterAnimMainNodeAt);
    int32_t secondNode = ReadLEI32(data + kCharacterAnimSecondNodeAt);

    // Works on a copy of the scene, so the models do not depend on the read buffer after this
    // call.
    SceneResource* scene = SceneResource::LoadEmbeddedCopy(data + ReadLE32(data + kCharacterAnimSceneAt), data, size);
    // The cast holds because the file check made sure that this index, and the second one when not
    // negative, names a model node record.
    mainModel = static_cast<SceneModelNode*>(SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(mainNode)));
    if (secondNode >= 0)
        secondModel =
            static_cast<SceneModelNode*>(SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(secondNode)));
    // The built nodes keep what they use.
    scene->Release();

    // The embedded second node comes first; the named scene is used only when the header has none.
    // From here on data must not be read, as the wait inside may have refilled its buffer.
    if (secondNode < 0 && secondModelClip >= 0) LoadSecondModel(clips[secondModelClip].name);
    AddSize(kResourceMemoryMain, setCount * static_cast<int32_t>(sizeof(CharacterAnimSet)) +
                                     clipCount * static_cast<int32_t>(sizeof(CharacterClip)));
}

// Failing to find a usable scene is not an error here: secondModel stays null and the character
// goes without it.
void CharacterAnimResource::LoadSecondModel(const char* clipName) {
    char sceneName[kSceneNameSize];
    FormSceneName(sceneName, clipName);
    // Another type's file (this one, say) would be waited for as if it were
    // a scene, or never finish.
    ResourceType* type = ResourceManager::FindTypeForName(sceneName);
    if (type == nullptr || type->typeId != kSceneResourceType) {
        LogMessage("Character Anim Resource: %s names %s, which is no scene; no second model", GetName(), sceneName);
        return;
    }
    SceneResource* scene = SceneResource::Get(sceneName);
    if (scene == nullptr) return;
    // The model node records are read right below, so the scene has to be complete first.
    scene->WaitUntilLoaded();
    if (scene->modelNodeRecords.Num() > 0)
        secondModel = static_cast<SceneModelNode*>(SceneNode::CreateFromRecord(scene, scene->modelNodeRecords[0]));
    else
        LogMessage("Character Anim Resource: %s has no model node; %s has no second model", sceneName, GetName());
    // Returns the reference taken by Get, whether or not a model was built.
    scene->Release();
}
