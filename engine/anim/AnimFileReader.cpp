#include "engine/anim/AnimFileReader.h"

#include <cstring>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimQuatCurve.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"

namespace {

// Offsets inside a transform track record.
constexpr size_t kTrackPosition = 0;
constexpr size_t kTrackScale = 8;
constexpr size_t kTrackEuler = 16;
constexpr size_t kTrackQuat = 24;
constexpr size_t kTrackRotationKind = 26;
constexpr size_t kTrackRotationOrder = 27;
constexpr size_t kBoneParent = 32;
constexpr size_t kBoneFlags = 36;

class AnimReader {
public:
    AnimReader(AnimResource& resource, const uint8_t* base, size_t size)
        : m_resource(resource), m_base(base), m_size(size) {}

    bool Read(const uint8_t* data);
    const AnimReadResult& Result() const { return m_result; }

private:
    // True when count records of recordSize bytes from offset lie inside the bytes.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    bool Bad(const char* what, int32_t index) {
        m_result.status = AnimReadStatus::kBadData;
        m_result.what = what;
        m_result.index = index;
        return false;
    }
    bool Refuse(AnimReadStatus status, int32_t value) {
        m_result.status = status;
        m_result.value = value;
        return false;
    }
    const uint8_t* At(size_t offset) const { return m_base + offset; }
    int16_t I16(size_t offset) const { return static_cast<int16_t>(ReadLE16(At(offset))); }

    bool ReadCurves(uint32_t offset, int32_t count);
    bool ReadQuatCurves(uint32_t offset, int32_t count);
    bool ReadClips(uint32_t offset, int32_t count);
    bool ReadClipData(AnimClip& clip, uint32_t reference, int32_t clipIndex);
    // A curve index of the clip's data: negative is none.
    bool ResolveCurve(int16_t index, AnimCurve** out, int32_t clipIndex);
    // A four-index record at offset (checked by the caller).
    bool ReadVector(size_t offset, AnimVectorCurve& out, int32_t clipIndex);
    // A track record at offset (checked by the caller).
    bool ReadTrack(size_t offset, AnimTransformTrack& out, int32_t clipIndex);
    bool ReadPose(AnimSkeletonPose& pose, uint32_t reference, int32_t clipIndex);
    bool ReadSampled(AnimSampledTrack& track, uint32_t reference, int32_t clipIndex);

    AnimResource& m_resource;
    const uint8_t* m_base;
    size_t m_size;
    AnimReadResult m_result;
};

bool AnimReader::Read(const uint8_t* data) {
    if (data < m_base || static_cast<size_t>(data - m_base) > m_size) return Bad("header outside the data", -1);
    size_t header = static_cast<size_t>(data - m_base);
    if (!Fits(header, 1, 8)) return Bad("header outside the data", -1);
    uint32_t version = ReadLE32(At(header + 4));
    if (version != kAnimFileVersion) return Refuse(AnimReadStatus::kVersionMismatch, static_cast<int32_t>(version));
    if (!Fits(header, 1, kAnimHeaderSize)) return Bad("header outside the data", -1);
    uint32_t curveOffset = ReadLE32(At(header + 12));
    int32_t curveCount = ReadLEI32(At(header + 16));
    uint32_t quatOffset = ReadLE32(At(header + 20));
    int32_t quatCount = ReadLEI32(At(header + 24));
    uint32_t clipOffset = ReadLE32(At(header + 28));
    int32_t clipCount = ReadLEI32(At(header + 32));

    m_resource.AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(AnimResource)));
    return ReadCurves(curveOffset, curveCount) && ReadQuatCurves(quatOffset, quatCount) &&
           ReadClips(clipOffset, clipCount);
}

bool AnimReader::ReadCurves(uint32_t offset, int32_t count) {
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimCurveRecordSize))
        return Bad("curve records outside the data", -1);
    m_resource.curves.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        size_t record = offset + static_cast<size_t>(i) * kAnimCurveRecordSize;
        uint32_t keyOffset = ReadLE32(At(record));
        int32_t keyCount = ReadLEI32(At(record + 4));
        int32_t startFrame = ReadLEI32(At(record + 8));
        int32_t endFrame = ReadLEI32(At(record + 12));
        uint32_t curveType = ReadU8(At(record + 16));
        size_t keySize = AnimCurveKeySize(curveType);
        if (keySize == 0) return Refuse(AnimReadStatus::kBadCurveType, static_cast<int32_t>(curveType));
        if (keyCount < 1) return Bad("no keys in curve", i);
        if (!Fits(keyOffset, static_cast<uint64_t>(keyCount), keySize)) return Bad("keys outside the data in curve", i);

        AnimKey* keys = new AnimKey[keyCount];
        for (int32_t k = 0; k < keyCount; ++k) {
            const uint8_t* p = At(keyOffset + static_cast<size_t>(k) * keySize);
            AnimKey& key = keys[k];
            key.frame = ReadLEI32(p);
            key.value = ReadLEFloat(p + 4);
            key.inTangent = 0.0f;
            key.outWord = 0;
            if (curveType == kAnimCurveHermite) {
                // One tangent, used on both sides of the key.
                key.inTangent = ReadLEFloat(p + 8);
                key.outWord = ReadLE32(p + 8);
            } else if (keySize == 16) {
                key.inTangent = ReadLEFloat(p + 8);
                key.outWord = ReadLE32(p + 12);
            }
        }
        m_resource.curves.Append(
            new AnimCurve(curveType, keys, keyCount, static_cast<float>(startFrame), static_cast<float>(endFrame)));
        m_resource.AddSize(kResourceMemoryMain,
                           static_cast<int32_t>(sizeof(AnimCurve) + static_cast<size_t>(keyCount) * sizeof(AnimKey)));
    }
    return true;
}

bool AnimReader::ReadQuatCurves(uint32_t offset, int32_t count) {
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimQuatCurveRecordSize))
        return Bad("quaternion curve records outside the data", -1);
    m_resource.quatCurves.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        size_t record = offset + static_cast<size_t>(i) * kAnimQuatCurveRecordSize;
        uint32_t keyOffset = ReadLE32(At(record));
        int32_t keyCount = ReadLEI32(At(record + 4));
        int32_t startFrame = ReadLEI32(At(record + 8));
        int32_t endFrame = ReadLEI32(At(record + 12));
        if (keyCount < 1) return Bad("no keys in quaternion curve", i);
        if (!Fits(keyOffset, static_cast<uint64_t>(keyCount), kAnimQuatKeySize))
            return Bad("keys outside the data in quaternion curve", i);

        AnimQuatKey* keys = new AnimQuatKey[keyCount];
        for (int32_t k = 0; k < keyCount; ++k) {
            size_t p = keyOffset + static_cast<size_t>(k) * kAnimQuatKeySize;
            AnimQuatKey& key = keys[k];
            key.frame = ReadLEI32(At(p));
            key.x = I16(p + 4);
            key.y = I16(p + 6);
            key.z = I16(p + 8);
            key.w = I16(p + 10);
        }
        m_resource.quatCurves.Append(
            new AnimQuatCurve(keys, keyCount, static_cast<float>(startFrame), static_cast<float>(endFrame)));
        m_resource.AddSize(kResourceMemoryMain, static_cast<int32_t>(static_cast<size_t>(keyCount) * kAnimQuatKeySize));
    }
    return true;
}

bool AnimReader::ReadClips(uint32_t offset, int32_t count) {
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimClipRecordSize))
        return Bad("clip records outside the data", -1);
    m_resource.clips.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        size_t record = offset + static_cast<size_t>(i) * kAnimClipRecordSize;
        // The stored name need not end inside its field; such a name is refused.
        char stored[kAnimClipNameSize + 1];
        std::memcpy(stored, At(record), kAnimClipNameSize);
        stored[kAnimClipNameSize] = '\0';
        if (std::strlen(stored) >= static_cast<size_t>(kAnimClipNameSize)) {
            std::memcpy(m_result.storedName, stored, sizeof stored);
            return Refuse(AnimReadStatus::kClipNameTooLong, 0);
        }
        uint32_t clipType = ReadLE16(At(record + 32));
        uint32_t flags = ReadLE16(At(record + 34));
        uint32_t reference = ReadLE32(At(record + 36));
        uint32_t tag = ReadLE32(At(record + 40));
        int32_t length = ReadLEI32(At(record + 44));
        float framesPerSecond = ReadLEFloat(At(record + 48));

        AnimClip* clip = new AnimClip;
        StrCopy(clip->name, stored, kAnimClipNameSize);
        clip->clipType = clipType;
        clip->flags = flags;
        clip->tag = tag;
        clip->length = length;
        clip->framesPerSecond = framesPerSecond;
        clip->owner = &m_resource;
        // In the table at once, so that a failure below leaves it to the destructor.
        m_resource.clips.Append(clip);
        m_resource.AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(AnimClip)));
        if (!ReadClipData(*clip, reference, i)) return false;
    }
    return true;
}

bool AnimReader::ReadClipData(AnimClip& clip, uint32_t reference, int32_t clipIndex) {
    switch (clip.clipType) {
        case kAnimClipCurve:
            if (reference >= static_cast<uint32_t>(m_resource.curves.Num()))
                return Bad("curve index out of range in clip", clipIndex);
            clip.curve = m_resource.curves[static_cast<int>(reference)];
            return true;
        case kAnimClipVector:
        case kAnimClipVectorAlt:
            if (!Fits(reference, 1, kAnimVectorRecordSize)) return Bad("data outside the data in clip", clipIndex);
            clip.vector = new AnimVectorCurve;
            return ReadVector(reference, *clip.vector, clipIndex);
        case kAnimClipTrack:
            if (!Fits(reference, 1, kAnimTrackRecordSize)) return Bad("data outside the data in clip", clipIndex);
            clip.track = new AnimTransformTrack;
            return ReadTrack(reference, *clip.track, clipIndex);
        case kAnimClipVectorList: {
            if (!Fits(reference, 1, kAnimVectorListRecordSize)) return Bad("data outside the data in clip", clipIndex);
            uint32_t offset = ReadLE32(At(reference));
            int32_t count = ReadLEI32(At(reference + 4));
            if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimVectorRecordSize))
                return Bad("vectors outside the data in clip", clipIndex);
            clip.vectors = new DynArray<AnimVectorCurve>;
            clip.vectors->SetNum(count);
            for (int32_t v = 0; v < count; ++v)
                if (!ReadVector(offset + static_cast<size_t>(v) * kAnimVectorRecordSize, (*clip.vectors)[v], clipIndex))
                    return false;
            return true;
        }
        case kAnimClipPose:
            clip.pose = new AnimSkeletonPose;
            return ReadPose(*clip.pose, reference, clipIndex);
        case kAnimClipSampled:
            clip.sampled = new AnimSampledTrack;
            return ReadSampled(*clip.sampled, reference, clipIndex);
        default:
            return Refuse(AnimReadStatus::kBadClipType, static_cast<int32_t>(clip.clipType));
    }
}

bool AnimReader::ResolveCurve(int16_t index, AnimCurve** out, int32_t clipIndex) {
    *out = nullptr;
    if (index < 0) return true;
    if (index >= m_resource.curves.Num()) return Bad("curve index out of range in clip", clipIndex);
    *out = m_resource.curves[index];
    return true;
}

bool AnimReader::ReadVector(size_t offset, AnimVectorCurve& out, int32_t clipIndex) {
    out.count = 0;
    for (int c = 0; c < 4; ++c) {
        int16_t index = I16(offset + 2 * static_cast<size_t>(c));
        // The first negative index ends the vector; later ones are not read.
        if (index < 0) break;
        if (!ResolveCurve(index, &out.curves[c], clipIndex)) return false;
        out.count = c + 1;
    }
    return true;
}

bool AnimReader::ReadTrack(size_t offset, AnimTransformTrack& out, int32_t clipIndex) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!ResolveCurve(I16(offset + kTrackPosition + 2 * axis), &out.position[axis], clipIndex)) return false;
        if (!ResolveCurve(I16(offset + kTrackScale + 2 * axis), &out.scale[axis], clipIndex)) return false;
    }
    bool useEuler = ReadU8(At(offset + kTrackRotationKind)) != 0;
    out.rotationOrder = ReadU8(At(offset + kTrackRotationOrder));
    if (useEuler) {
        for (int axis = 0; axis < 3; ++axis)
            if (!ResolveCurve(I16(offset + kTrackEuler + 2 * axis), &out.euler[axis], clipIndex)) return false;
        return true;
    }
    int16_t quat = I16(offset + kTrackQuat);
    if (quat < 0) return true;
    if (quat >= m_resource.quatCurves.Num()) return Bad("quaternion curve index out of range in clip", clipIndex);
    out.rotation = m_resource.quatCurves[quat];
    return true;
}

bool AnimReader::ReadPose(AnimSkeletonPose& pose, uint32_t reference, int32_t clipIndex) {
    if (!Fits(reference, 1, kAnimPoseRecordSize)) return Bad("data outside the data in clip", clipIndex);
    uint32_t offset = ReadLE32(At(reference));
    int32_t count = ReadLEI32(At(reference + 4));
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimBoneRecordSize))
        return Bad("bones outside the data in clip", clipIndex);
    pose.bones.SetNum(count);
    for (int32_t b = 0; b < count; ++b) {
        size_t record = offset + static_cast<size_t>(b) * kAnimBoneRecordSize;
        AnimBone& bone = pose.bones[b];
        bone.local.SetIdentity();
        if (!ReadTrack(record, bone.track, clipIndex)) return false;
        uint32_t parent = ReadLE32(At(record + kBoneParent));
        // A parent comes before its child, which also rules out cycles.
        if (parent != kAnimNoParent && parent >= static_cast<uint32_t>(b))
            return Bad("bone parent not before its child in clip", clipIndex);
        bone.parent = parent == kAnimNoParent ? -1 : static_cast<int32_t>(parent);
        bone.flags = ReadLE32(At(record + kBoneFlags));
    }
    return true;
}

bool AnimReader::ReadSampled(AnimSampledTrack& track, uint32_t reference, int32_t clipIndex) {
    if (!Fits(reference, 1, kAnimSampledRecordSize)) return Bad("data outside the data in clip", clipIndex);
    uint32_t frameOffset = ReadLE32(At(reference));
    uint32_t valueOffset = ReadLE32(At(reference + 4));
    int32_t count = ReadLEI32(At(reference + 8));
    int32_t startFrame = ReadLEI32(At(reference + 12));
    int32_t endFrame = ReadLEI32(At(reference + 16));
    uint32_t valueSize = ReadLE32(At(reference + 20));
    if (count < 1) return Bad("no entries in the sampled track of clip", clipIndex);
    if (!Fits(frameOffset, static_cast<uint64_t>(count), 4)) return Bad("frames outside the data in clip", clipIndex);
    if (!Fits(valueOffset, static_cast<uint64_t>(count), valueSize))
        return Bad("values outside the data in clip", clipIndex);

    size_t valueBytes = static_cast<size_t>(count) * valueSize;
    track.frames = new int32_t[count];
    // Never empty, so that a copy of a zero-size value has a real source.
    track.values = new uint8_t[valueBytes > 0 ? valueBytes : 1];
    for (int32_t e = 0; e < count; ++e) track.frames[e] = ReadLEI32(At(frameOffset + 4 * static_cast<size_t>(e)));
    if (valueBytes > 0) std::memcpy(track.values, At(valueOffset), valueBytes);
    track.entryCount = count;
    track.startFrame = startFrame;
    track.endFrame = endFrame;
    track.valueSize = valueSize;
    return true;
}

}  // namespace

AnimReadResult ReadAnimData(AnimResource& resource, const uint8_t* data, const uint8_t* base, size_t size) {
    AnimReader reader(resource, base, size);
    reader.Read(data);
    return reader.Result();
}

void FailAnimRead(const AnimReadResult& result, const char* name) {
    switch (result.status) {
        case AnimReadStatus::kVersionMismatch:
            FatalError("AnimResource: version mismatch (%d != %d)", result.value, static_cast<int>(kAnimFileVersion));
        case AnimReadStatus::kBadCurveType:
            FatalError("anim: invalid curve type %d", result.value);
        case AnimReadStatus::kBadClipType:
            FatalError("animation: invalid anim type %d", result.value);
        case AnimReadStatus::kClipNameTooLong: {
            // The bounded copy reports it, as it does for every name that does not fit.
            char name32[kAnimClipNameSize];
            StrCopyOrDie(name32, result.storedName, kAnimClipNameSize);
            break;
        }
        case AnimReadStatus::kBadData:
        case AnimReadStatus::kOk:
            break;
    }
    if (result.index >= 0)
        FatalError("AnimResource: bad file %s (%s %d)", name, result.what, static_cast<int>(result.index));
    FatalError("AnimResource: bad file %s (%s)", name, result.what);
}
