/*
 * Builds an AnimResource's curves, quaternion curves and clips from a block of bytes. ReadAnimData
 * runs one AnimReader, which checks the header and then reads the three tables in that order,
 * because clips refer to curves by index. Each offset and count is checked against the size of the
 * data before the records behind it are read. The first failure stores its ReadResult and travels
 * up as false, leaving what was read so far in the resource. Everything kept is copied out, so the
 * resource holds no pointer into the bytes.
 */
#include "engine/anim/AnimFileReader.h"

#include <cstring>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimQuatCurve.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"

namespace {

// The curve indices of a transform track record.
struct TrackRecord {
    // Here and in the other index fields a negative value means that there is no curve.
    int16_t position[3];
    int16_t scale[3];
    int16_t euler[3];
    int16_t rotation;
    uint8_t rotationKind;  // non-zero: Euler curves
    uint8_t rotationOrder;
};

// Consumes 28 bytes: three groups of three indices with 2 skipped bytes after each, then 4 bytes
// for the rotation. The cursor is left just behind them, where ReadPose goes on with the rest of a
// bone record.
TrackRecord ReadTrackRecord(ByteReader& record) {
    TrackRecord track;
    for (int16_t& index : track.position) index = record.I16();
    record.Skip(2);
    for (int16_t& index : track.scale) index = record.I16();
    record.Skip(2);
    for (int16_t& index : track.euler) index = record.I16();
    record.Skip(2);
    track.rotation = record.I16();
    track.rotationKind = record.U8();
    track.rotationOrder = record.U8();
    return track;
}

// Serves one read: it holds the target resource, the view of the bytes and the first error.
// Methods that return bool give false only after m_result has been set, so callers pass false on
// without touching it.
class AnimReader {
public:
    AnimReader(AnimResource& resource, const uint8_t* base, size_t size)
        : m_resource(resource), m_base(base), m_size(size), m_bytes(base, size) {}

    bool Read(const uint8_t* data);
    const ReadResult& Result() const { return m_result; }

private:
    // True when count records of recordSize bytes from offset lie inside the bytes.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    // Returning false lets a caller store the error and leave in one statement.
    bool Fail(const ReadResult& result) {
        m_result = result;
        return false;
    }
    bool Bad(const char* what, int32_t index) { return Fail(ReadResult::Bad(what, index)); }
    // count records of recordSize bytes from offset, checked by the caller.
    ByteReader Table(size_t offset, int32_t count, size_t recordSize) const {
        return m_bytes.Record(offset, static_cast<size_t>(count) * recordSize);
    }
    // Record i of the table at offset.
    ByteReader Entry(size_t offset, int32_t i, size_t recordSize) const {
        return m_bytes.Record(offset + static_cast<size_t>(i) * recordSize, recordSize);
    }

    bool ReadCurves(uint32_t offset, int32_t count);
    bool ReadQuatCurves(uint32_t offset, int32_t count);
    bool ReadClips(uint32_t offset, int32_t count);
    bool ReadClipData(AnimClip& clip, uint32_t reference, int32_t clipIndex);
    // A curve index of the clip's data: negative is none.
    bool ResolveCurve(int16_t index, AnimCurve** out, int32_t clipIndex);
    // A four-index record at offset (checked by the caller).
    bool ReadVector(size_t offset, AnimVectorCurve& out, int32_t clipIndex);
    bool ResolveTrack(const TrackRecord& track, AnimTransformTrack& out, int32_t clipIndex);
    bool ReadPose(AnimSkeletonPose& pose, uint32_t reference, int32_t clipIndex);
    bool ReadSampled(AnimSampledTrack& track, uint32_t reference, int32_t clipIndex);

    AnimResource& m_resource;
    // Stored offsets count from here, not from the header, which may lie further in.
    const uint8_t* m_base;
    size_t m_size;
    ByteReader m_bytes;
    ReadResult m_result;
};

// On success m_result keeps its default value, which Result then hands out.
bool AnimReader::Read(const uint8_t* data) {
    // The first comparison keeps the difference from being negative before it is cast to size_t. A
    // header that starts inside the data but runs past its end is left to the Failed checks below.
    if (data < m_base || static_cast<size_t>(data - m_base) > m_size) return Bad("header outside the data", -1);
    ByteReader header = m_bytes.Record(static_cast<size_t>(data - m_base), kAnimHeaderSize);
    header.Name("header outside the data");
    header.Skip(4);
    uint32_t version = header.U32();
    // Checked before the version is compared, so that a cut-off header is not reported as a
    // version mismatch.
    if (header.Failed()) return Fail(header.Result());
    if (version != kAnimFileVersion) return Fail(ReadResult::VersionMismatch(version, kAnimFileVersion));
    header.Skip(4);
    uint32_t curveOffset = header.U32();
    int32_t curveCount = header.I32();
    uint32_t quatOffset = header.U32();
    int32_t quatCount = header.I32();
    uint32_t clipOffset = header.U32();
    int32_t clipCount = header.I32();
    if (header.Failed()) return Fail(header.Result());

    m_resource.AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(AnimResource)));
    // Both curve tables have to be complete before ReadClips, which checks indices against their
    // sizes and stores pointers to their entries. The && chain stops at the first failure and so
    // keeps its result.
    return ReadCurves(curveOffset, curveCount) && ReadQuatCurves(quatOffset, quatCount) &&
           ReadClips(clipOffset, clipCount);
}

bool AnimReader::ReadCurves(uint32_t offset, int32_t count) {
    // The sign is tested before the cast, since -1 would turn into a huge unsigned count.
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimCurveRecordSize))
        return Bad("curve records outside the data", -1);
    // Reserved only once the records are known to fit, so a damaged count cannot ask for more
    // entries than the data has room for.
    m_resource.curves.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        ByteReader record = Entry(offset, i, kAnimCurveRecordSize);
        uint32_t keyOffset = record.U32();
        int32_t keyCount = record.I32();
        int32_t startFrame = record.I32();
        int32_t endFrame = record.I32();
        uint32_t curveType = record.U8();
        // A size of 0 marks an unknown type. It is refused before the size is used, as zero-size
        // keys would make the bounds check below meaningless.
        size_t keySize = AnimCurveKeySize(curveType);
        if (keySize == 0)
            return Fail(ReadResult::BadValue("anim: invalid curve type", static_cast<int32_t>(curveType)));
        // AnimCurve::Evaluate reads the first key without looking at the count, so an empty curve
        // is refused here.
        if (keyCount < 1) return Bad("no keys in curve", i);
        if (!Fits(keyOffset, static_cast<uint64_t>(keyCount), keySize)) return Bad("keys outside the data in curve", i);

        // Nothing returns between this allocation and the AnimCurve that takes ownership of the
        // array, so a failure cannot leak it.
        AnimKey* keys = new AnimKey[keyCount];
        ByteReader stored = Table(keyOffset, keyCount, keySize);
        for (int32_t k = 0; k < keyCount; ++k) {
            AnimKey& key = keys[k];
            key.frame = stored.I32();
            key.value = stored.F32();
            // Whatever the stored key size, each field of the key gets a value; types without
            // tangents keep these zeros.
            key.inTangent = 0.0f;
            key.outWord = 0;
            if (curveType == kAnimCurveHermite) {
                // One tangent, used on both sides of the key.
                uint32_t tangent = stored.U32();
                key.inTangent = FloatFromBits(tangent);
                key.outWord = tangent;
            } else if (keySize == 16) {
                // Sixteen-byte keys carry both tangents. The outgoing one is kept as raw bits
                // because its lowest bits may hold the segment's mode.
                key.inTangent = stored.F32();
                key.outWord = stored.U32();
            }
        }
        m_resource.curves.Append(
            new AnimCurve(curveType, keys, keyCount, static_cast<float>(startFrame), static_cast<float>(endFrame)));
        // Counts the memory used, not the stored size: ten keys add 160 bytes to the curve object,
        // even where the stored keys are smaller.
        m_resource.AddSize(kResourceMemoryMain,
                           static_cast<int32_t>(sizeof(AnimCurve) + static_cast<size_t>(keyCount) * sizeof(AnimKey)));
    }
    return true;
}

// Works like ReadCurves, but all keys have one size and there is no curve type to check.
bool AnimReader::ReadQuatCurves(uint32_t offset, int32_t count) {
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimQuatCurveRecordSize))
        return Bad("quaternion curve records outside the data", -1);
    m_resource.quatCurves.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        ByteReader record = Entry(offset, i, kAnimQuatCurveRecordSize);
        uint32_t keyOffset = record.U32();
        int32_t keyCount = record.I32();
        int32_t startFrame = record.I32();
        int32_t endFrame = record.I32();
        if (keyCount < 1) return Bad("no keys in quaternion curve", i);
        if (!Fits(keyOffset, static_cast<uint64_t>(keyCount), kAnimQuatKeySize))
            return Bad("keys outside the data in quaternion curve", i);

        AnimQuatKey* keys = new AnimQuatKey[keyCount];
        ByteReader stored = Table(keyOffset, keyCount, kAnimQuatKeySize);
        for (int32_t k = 0; k < keyCount; ++k) {
            AnimQuatKey& key = keys[k];
            key.frame = stored.I32();
            // The components stay the stored 16-bit integers; no scaling takes place here.
            key.x = stored.I16();
            key.y = stored.I16();
            key.z = stored.I16();
            key.w = stored.I16();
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
        ByteReader record = Entry(offset, i, kAnimClipRecordSize);
        // The stored name need not end inside its field; such a name is refused.
        uint8_t stored[kAnimClipNameSize + 1];
        record.Bytes(stored, kAnimClipNameSize);
        // Bounds the strlen below: a field without a zero byte measures exactly kAnimClipNameSize
        // and is refused, while a name one shorter still fits with its terminator.
        stored[kAnimClipNameSize] = '\0';
        const char* name = reinterpret_cast<const char*>(stored);
        if (std::strlen(name) >= static_cast<size_t>(kAnimClipNameSize))
            return Fail(ReadResult::NameTooLong(stored, kAnimClipNameSize));
        uint32_t clipType = record.U16();
        uint32_t flags = record.U16();
        uint32_t reference = record.U32();
        uint32_t tag = record.U32();
        int32_t length = record.I32();
        float framesPerSecond = record.F32();

        AnimClip* clip = new AnimClip;
        StrCopy(clip->name, name, kAnimClipNameSize);
        clip->clipType = clipType;
        clip->flags = flags;
        clip->tag = tag;
        clip->length = length;
        clip->framesPerSecond = framesPerSecond;
        // A plain back pointer that adds no reference. AnimBinding::AddClip takes one through it
        // when the clip is put to use.
        clip->owner = &m_resource;
        // In the table at once, so that a failure below leaves it to the destructor.
        m_resource.clips.Append(clip);
        m_resource.AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(AnimClip)));
        if (!ReadClipData(*clip, reference, i)) return false;
    }
    return true;
}

// What reference means depends on the clip type: an index into the curve table for kAnimClipCurve,
// an offset from the base for the others. New data is hung on the clip before it is filled, so
// that after a failure the clip's destructor frees it.
bool AnimReader::ReadClipData(AnimClip& clip, uint32_t reference, int32_t clipIndex) {
    switch (clip.clipType) {
        case kAnimClipCurve:
            // The comparison is unsigned, so a reference with its top bit set is refused too. With
            // three curves, 0 to 2 pass.
            if (reference >= static_cast<uint32_t>(m_resource.curves.Num()))
                return Bad("curve index out of range in clip", clipIndex);
            clip.curve = m_resource.curves[static_cast<int>(reference)];
            return true;
        case kAnimClipVector:
        case kAnimClipVectorAlt:
            if (!Fits(reference, 1, kAnimVectorRecordSize)) return Bad("data outside the data in clip", clipIndex);
            clip.vector = new AnimVectorCurve;
            return ReadVector(reference, *clip.vector, clipIndex);
        case kAnimClipTrack: {
            if (!Fits(reference, 1, kAnimTrackRecordSize)) return Bad("data outside the data in clip", clipIndex);
            clip.track = new AnimTransformTrack;
            ByteReader record = m_bytes.Record(reference, kAnimTrackRecordSize);
            return ResolveTrack(ReadTrackRecord(record), *clip.track, clipIndex);
        }
        case kAnimClipVectorList: {
            if (!Fits(reference, 1, kAnimVectorListRecordSize)) return Bad("data outside the data in clip", clipIndex);
            ByteReader record = m_bytes.Record(reference, kAnimVectorListRecordSize);
            uint32_t offset = record.U32();
            int32_t count = record.I32();
            if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimVectorRecordSize))
                return Bad("vectors outside the data in clip", clipIndex);
            clip.vectors = new DynArray<AnimVectorCurve>;
            // Sized before the loop, which fills the elements in place. A count of 0 is accepted
            // and gives an empty list.
            clip.vectors->SetNum(count);
            for (int32_t v = 0; v < count; ++v)
                if (!ReadVector(offset + static_cast<size_t>(v) * kAnimVectorRecordSize, (*clip.vectors)[v], clipIndex))
                    return false;
            return true;
        }
        case kAnimClipPose:
            // ReadPose and ReadSampled check the reference themselves, so no bounds test is needed
            // before these two calls.
            clip.pose = new AnimSkeletonPose;
            return ReadPose(*clip.pose, reference, clipIndex);
        case kAnimClipSampled:
            clip.sampled = new AnimSampledTrack;
            return ReadSampled(*clip.sampled, reference, clipIndex);
        default: {
            int32_t clipType = static_cast<int32_t>(clip.clipType);
            return Fail(ReadResult::BadValue("animation: invalid anim type", clipType));
        }
    }
}

bool AnimReader::ResolveCurve(int16_t index, AnimCurve** out, int32_t clipIndex) {
    *out = nullptr;
    // No curve is a valid answer: the call succeeds and leaves a null pointer, which users of the
    // track have to expect.
    if (index < 0) return true;
    if (index >= m_resource.curves.Num()) return Bad("curve index out of range in clip", clipIndex);
    *out = m_resource.curves[index];
    return true;
}

// Indices 4, 7, -1, 2 give a count of 2 with curves 4 and 7.
bool AnimReader::ReadVector(size_t offset, AnimVectorCurve& out, int32_t clipIndex) {
    ByteReader record = m_bytes.Record(offset, kAnimVectorRecordSize);
    out.count = 0;
    for (int c = 0; c < 4; ++c) {
        int16_t index = record.I16();
        // The first negative index ends the vector; later ones are not read.
        if (index < 0) break;
        if (!ResolveCurve(index, &out.curves[c], clipIndex)) return false;
        // Raised only after the curve is resolved, so the first count pointers are set, as
        // AnimVectorCurve::Evaluate requires.
        out.count = c + 1;
    }
    return true;
}

// A track turns either by three Euler curves or by one quaternion curve. rotationKind decides, and
// the index of the kind not chosen is neither checked nor used.
bool AnimReader::ResolveTrack(const TrackRecord& track, AnimTransformTrack& out, int32_t clipIndex) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!ResolveCurve(track.position[axis], &out.position[axis], clipIndex)) return false;
        if (!ResolveCurve(track.scale[axis], &out.scale[axis], clipIndex)) return false;
    }
    out.rotationOrder = track.rotationOrder;
    if (track.rotationKind != 0) {
        for (int axis = 0; axis < 3; ++axis)
            if (!ResolveCurve(track.euler[axis], &out.euler[axis], clipIndex)) return false;
        return true;
    }
    // Without a quaternion curve the track is still valid, and out.rotation stays as it was
    // constructed.
    if (track.rotation < 0) return true;
    if (track.rotation >= m_resource.quatCurves.Num())
        return Bad("quaternion curve index out of range in clip", clipIndex);
    out.rotation = m_resource.quatCurves[track.rotation];
    return true;
}

// The pose record only gives the place and number of the bones; each bone record holds a transform
// track followed by its parent and flags.
bool AnimReader::ReadPose(AnimSkeletonPose& pose, uint32_t reference, int32_t clipIndex) {
    if (!Fits(reference, 1, kAnimPoseRecordSize)) return Bad("data outside the data in clip", clipIndex);
    ByteReader record = m_bytes.Record(reference, kAnimPoseRecordSize);
    uint32_t offset = record.U32();
    int32_t count = record.I32();
    if (count < 0 || !Fits(offset, static_cast<uint64_t>(count), kAnimBoneRecordSize))
        return Bad("bones outside the data in clip", clipIndex);
    // Comes after the bounds check, so the bone count is limited by the size of the data.
    pose.bones.SetNum(count);
    for (int32_t b = 0; b < count; ++b) {
        ByteReader stored = Entry(offset, b, kAnimBoneRecordSize);
        TrackRecord track = ReadTrackRecord(stored);
        stored.Skip(4);
        uint32_t parent = stored.U32();
        uint32_t flags = stored.U32();
        AnimBone& bone = pose.bones[b];
        bone.local.SetIdentity();
        if (!ResolveTrack(track, bone.track, clipIndex)) return false;
        // A parent comes before its child, which also rules out cycles.
        if (parent != kAnimNoParent && parent >= static_cast<uint32_t>(b))
            return Bad("bone parent not before its child in clip", clipIndex);
        // Here parent is either the no-parent mark or below b: bone 3 may name 0 to 2, and bone 0
        // has to be a root. One forward pass over the bones therefore meets each parent before its
        // children.
        bone.parent = parent == kAnimNoParent ? -1 : static_cast<int32_t>(parent);
        bone.flags = flags;
    }
    return true;
}

// Reads two parallel tables, one of frames and one of values, where entry e of one belongs to
// entry e of the other.
bool AnimReader::ReadSampled(AnimSampledTrack& track, uint32_t reference, int32_t clipIndex) {
    if (!Fits(reference, 1, kAnimSampledRecordSize)) return Bad("data outside the data in clip", clipIndex);
    ByteReader record = m_bytes.Record(reference, kAnimSampledRecordSize);
    uint32_t frameOffset = record.U32();
    uint32_t valueOffset = record.U32();
    int32_t count = record.I32();
    int32_t startFrame = record.I32();
    int32_t endFrame = record.I32();
    uint32_t valueSize = record.U32();
    if (count < 1) return Bad("no entries in the sampled track of clip", clipIndex);
    if (!Fits(frameOffset, static_cast<uint64_t>(count), 4)) return Bad("frames outside the data in clip", clipIndex);
    // valueSize comes from the data, so the product is checked in 64 bits: two 32-bit factors
    // cannot overflow it.
    if (!Fits(valueOffset, static_cast<uint64_t>(count), valueSize))
        return Bad("values outside the data in clip", clipIndex);

    // Bounded by the size of the data through the check above. Five entries of 64 bytes give 320.
    size_t valueBytes = static_cast<size_t>(count) * valueSize;
    track.frames = new int32_t[count];
    // Never empty, so that a copy of a zero-size value has a real source.
    track.values = new uint8_t[valueBytes > 0 ? valueBytes : 1];
    ByteReader frames = Table(frameOffset, count, 4);
    for (int32_t e = 0; e < count; ++e) track.frames[e] = frames.I32();
    // Frames are read one by one as integers, but values are copied as raw bytes, in the layout
    // and byte order they are stored in.
    if (valueBytes > 0) m_bytes.Record(valueOffset, valueBytes).Bytes(track.values, valueBytes);
    track.entryCount = count;
    track.startFrame = startFrame;
    track.endFrame = endFrame;
    track.valueSize = valueSize;
    return true;
}

}  // namespace

// data points at the header, and base and size describe the whole block that offsets count from.
// The resource should come in with empty tables, since the stored indices count from the first
// entry. After a failure it may be partly filled and should be discarded.
ReadResult ReadAnimData(AnimResource& resource, const uint8_t* data, const uint8_t* base, size_t size) {
    AnimReader reader(resource, base, size);
    reader.Read(data);
    return reader.Result();
}
