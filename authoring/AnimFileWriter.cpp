/*
 * Turns an animation def into one block of bytes: a header, the curve, quaternion curve and clip
 * tables, then the clip data and finally the keys. CheckAnim goes through the whole def before a
 * byte is written, so the writing code can cast and index without further tests. Tables come
 * before the data they point to, so each offset is reserved as an empty word and patched once its
 * target's position is known. WriteAnimFile calls BuildAnimFile, which calls BuildAnimData with
 * position 0.
 */
#include "authoring/AnimFileWriter.h"

#include <cmath>
#include <cstring>

#include "authoring/ByteWriter.h"
#include "engine/anim/AnimFormat.h"

namespace {

// Returns false in every case so that a check can report and leave in one statement; a null error
// just drops the reason.
bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// Strict test for both key types: frames 0, 10, 10 fail. No keys or a single key pass, which is
// why CheckAnim tests for empty curves separately.
template <typename Key>
bool Ascending(const std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].frame <= keys[i - 1].frame) return false;
    return true;
}

// -1 means no curve and passes, so with 3 curves the range is -1 to 2. The sign is tested before
// the cast, because a negative int cast to size_t would become a huge number.
bool IndexFits(int index, size_t count) { return index >= -1 && (index < 0 || static_cast<size_t>(index) < count); }

// Tests both the Euler and the quaternion indices whatever useEuler says, because WriteTrack
// stores both.
bool CheckTrack(const AnimTrackDef& track, const AnimFileDef& anim, const std::string& clip, std::string* error) {
    for (int axis = 0; axis < 3; ++axis)
        if (!IndexFits(track.position[axis], anim.curves.size()) || !IndexFits(track.scale[axis], anim.curves.size()) ||
            !IndexFits(track.euler[axis], anim.curves.size()))
            return Fail(error, "curve index out of range in clip " + clip);
    if (!IndexFits(track.rotation, anim.quatCurves.size()))
        return Fail(error, "quaternion curve index out of range in clip " + clip);
    if (track.rotationOrder < 0 || track.rotationOrder > 2)
        return Fail(error, "rotation order out of range in clip " + clip);
    return true;
}

bool CheckVector(const std::array<int, 4>& vector, const AnimFileDef& anim, const std::string& clip,
                 std::string* error) {
    for (int index : vector) {
        // The first negative index ends the vector, so later slots are not checked: {2, -1, 900,
        // -1} passes with three curves.
        if (index < 0) break;
        if (!IndexFits(index, anim.curves.size())) return Fail(error, "curve index out of range in clip " + clip);
    }
    return true;
}

bool CheckClip(const AnimClipDef& clip, const AnimFileDef& anim, std::string* error) {
    // The size test leaves room for a terminating zero in the fixed field. A zero byte inside the
    // name would end it early there, so it is refused with the same message.
    if (clip.name.size() >= static_cast<size_t>(kAnimClipNameSize) || clip.name.find('\0') != std::string::npos)
        return Fail(error, "clip name too long: " + clip.name);
    switch (clip.type) {
        case kAnimClipCurve:
            // Unlike the slots of a track, -1 is refused here: the clip record holds this index
            // itself, with no separate data behind it.
            if (clip.curve < 0 || static_cast<size_t>(clip.curve) >= anim.curves.size())
                return Fail(error, "curve index out of range in clip " + clip.name);
            return true;
        case kAnimClipVector:
        case kAnimClipVectorAlt:
            return CheckVector(clip.vector, anim, clip.name, error);
        case kAnimClipTrack:
            return CheckTrack(clip.track, anim, clip.name, error);
        case kAnimClipVectorList:
            for (const auto& vector : clip.vectors)
                if (!CheckVector(vector, anim, clip.name, error)) return false;
            return true;
        case kAnimClipPose:
            for (size_t b = 0; b < clip.bones.size(); ++b) {
                if (!CheckTrack(clip.bones[b].track, anim, clip.name, error)) return false;
                // Bone 0 can only have -1, and bone 3 can have -1 to 2. This rules out cycles and
                // lets one pass in order meet each parent before its children. The cast of b keeps
                // the comparison signed, so that -1 stays below it.
                if (clip.bones[b].parent < -1 || clip.bones[b].parent >= static_cast<int>(b))
                    return Fail(error, "bone parent must be an earlier bone in clip " + clip.name);
            }
            return true;
        case kAnimClipSampled: {
            const AnimSampledDef& sampled = clip.sampled;
            if (sampled.frames.empty()) return Fail(error, "sampled track without entries in clip " + clip.name);
            // Equal neighbouring frames pass here, unlike in the keys of curves.
            for (size_t i = 1; i < sampled.frames.size(); ++i)
                if (sampled.frames[i] < sampled.frames[i - 1])
                    return Fail(error, "sampled frames not ascending in clip " + clip.name);
            // The values are raw bytes, so 3 frames with a valueSize of 16 need exactly 48 of
            // them.
            if (sampled.values.size() != sampled.frames.size() * sampled.valueSize)
                return Fail(error, "sampled values do not match the entries in clip " + clip.name);
            return true;
        }
        default:
            return Fail(error, "invalid clip type in clip " + clip.name);
    }
}

bool CheckAnim(const AnimFileDef& anim, std::string* error) {
    for (size_t i = 0; i < anim.curves.size(); ++i) {
        const AnimCurveDef& curve = anim.curves[i];
        std::string which = "curve " + std::to_string(i);
        // A key size of 0 marks a type the format does not know.
        if (AnimCurveKeySize(static_cast<uint32_t>(curve.type)) == 0) return Fail(error, "invalid type of " + which);
        if (curve.keys.empty()) return Fail(error, which + " has no keys");
        if (!Ascending(curve.keys)) return Fail(error, "key frames of " + which + " not strictly ascending");
        // The mode is tested for all curve types, though only mixed curves store it.
        for (const AnimKeyDef& key : curve.keys)
            if (key.mode > kAnimModeMask) return Fail(error, "key mode out of range in " + which);
    }
    for (size_t i = 0; i < anim.quatCurves.size(); ++i) {
        const AnimQuatCurveDef& curve = anim.quatCurves[i];
        std::string which = "quaternion curve " + std::to_string(i);
        if (curve.keys.empty()) return Fail(error, which + " has no keys");
        if (!Ascending(curve.keys)) return Fail(error, "key frames of " + which + " not strictly ascending");
    }
    // Indices are written as 16 bits with 0xFFFF for none. With at most 32767 curves the highest
    // index is 32766, so the casts in WriteTrack lose nothing and no real index looks like none.
    if (anim.curves.size() > 32767 || anim.quatCurves.size() > 32767)
        return Fail(error, "too many curves for 16-bit indices");
    for (const AnimClipDef& clip : anim.clips)
        if (!CheckClip(clip, anim, error)) return false;
    return true;
}

// Copies the bit pattern instead of converting the number: 1.0f gives 0x3F800000, not 1.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Maps -1..1 to -32767..32767, rounding halves away from zero: 0.5 gives 16383.5 and so 16384.
// Values outside are clamped, 1.2 to 32767, because the cast to 16 bits could not hold them.
// -32768 is never produced.
int16_t QuatComponent(float value) {
    float scaled = std::round(value * 32767.0f);
    if (scaled > 32767.0f) scaled = 32767.0f;
    if (scaled < -32767.0f) scaled = -32767.0f;
    return static_cast<int16_t>(scaled);
}

// Writes 28 bytes: three groups of four 16-bit slots, the rotation index and two single bytes. An
// index of -1 becomes 0xFFFF through the cast, the same value that fills the fourth slot of each
// group. As 28 is a multiple of 4, the words that follow a track in a bone record stay aligned.
void WriteTrack(ByteWriter& out, const AnimTrackDef& track) {
    for (int axis = 0; axis < 3; ++axis) out.U16(static_cast<uint16_t>(track.position[axis]));
    out.U16(0xFFFF);
    for (int axis = 0; axis < 3; ++axis) out.U16(static_cast<uint16_t>(track.scale[axis]));
    out.U16(0xFFFF);
    for (int axis = 0; axis < 3; ++axis) out.U16(static_cast<uint16_t>(track.euler[axis]));
    out.U16(0xFFFF);
    out.U16(static_cast<uint16_t>(track.rotation));
    out.U8(track.useEuler ? 1 : 0);
    out.U8(static_cast<uint8_t>(track.rotationOrder));
}

// Writes all four slots. CheckVector takes any negative number as the end, so -5 is stored as
// 0xFFFF just like -1.
void WriteVector(ByteWriter& out, const std::array<int, 4>& vector) {
    for (int index : vector) out.U16(static_cast<uint16_t>(index < 0 ? -1 : index));
}

}  // namespace

bool BuildAnimData(const AnimFileDef& anim, size_t position, std::string* bytes, std::string* error) {
    // Nothing is written when a check fails, so *bytes keeps its old content.
    if (!CheckAnim(anim, error)) return false;
    // Offsets count from the base; the block starts position bytes after it.
    auto at = [position](size_t offset) { return static_cast<uint32_t>(position + offset); };

    ByteWriter out;
    out.U32(0);
    out.U32(kAnimFileVersion);
    out.U32(0);
    size_t curveTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(anim.curves.size()));
    size_t quatTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(anim.quatCurves.size()));
    size_t clipTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(anim.clips.size()));

    // The header is nine words, so the curve table starts at 36; with a position of 100 the stored
    // offset is 136.
    out.PatchU32(curveTable, at(out.Position()));
    // Keeps where each curve's key offset sits, since the keys are written only after all the clip
    // data.
    std::vector<size_t> curveKeyFields;
    for (const AnimCurveDef& curve : anim.curves) {
        curveKeyFields.push_back(out.ReserveU32());
        out.I32(static_cast<int32_t>(curve.keys.size()));
        out.I32(curve.startFrame);
        out.I32(curve.endFrame);
        out.U8(static_cast<uint8_t>(curve.type));
        // Pads the type byte to a full word, which makes each curve record 20 bytes.
        out.Zeros(3);
    }
    out.PatchU32(quatTable, at(out.Position()));
    std::vector<size_t> quatKeyFields;
    for (const AnimQuatCurveDef& curve : anim.quatCurves) {
        quatKeyFields.push_back(out.ReserveU32());
        out.I32(static_cast<int32_t>(curve.keys.size()));
        out.I32(curve.startFrame);
        out.I32(curve.endFrame);
    }
    out.PatchU32(clipTable, at(out.Position()));
    std::vector<size_t> clipDataFields;
    for (const AnimClipDef& clip : anim.clips) {
        out.Name(clip.name, kAnimClipNameSize);
        out.U16(static_cast<uint16_t>(clip.type));
        out.U16(clip.flags);
        // A curve clip stores its curve index in the word where other clips store a data offset.
        // The 0 pushed is a placeholder that keeps clipDataFields in step with anim.clips; it is
        // never patched, as the data loop skips these clips.
        if (clip.type == kAnimClipCurve) {
            out.U32(static_cast<uint32_t>(clip.curve));
            clipDataFields.push_back(0);
        } else {
            clipDataFields.push_back(out.ReserveU32());
        }
        out.U32(clip.tag);
        out.I32(clip.length);
        out.F32(clip.framesPerSecond);
    }

    // Clip data; the arrays they point to follow each record.
    for (size_t c = 0; c < anim.clips.size(); ++c) {
        const AnimClipDef& clip = anim.clips[c];
        if (clip.type == kAnimClipCurve) continue;
        // Sampled values can end at any byte: after 5 values of 1 byte, three bytes of padding
        // come before the next record.
        out.Align(4);
        out.PatchU32(clipDataFields[c], at(out.Position()));
        switch (clip.type) {
            case kAnimClipVector:
            case kAnimClipVectorAlt:
                WriteVector(out, clip.vector);
                break;
            case kAnimClipTrack:
                WriteTrack(out, clip.track);
                break;
            case kAnimClipVectorList: {
                // The record is an offset and a count; the vectors follow directly at 8 bytes
                // each. With an empty list the offset still points just past the record.
                size_t field = out.ReserveU32();
                out.I32(static_cast<int32_t>(clip.vectors.size()));
                out.PatchU32(field, at(out.Position()));
                for (const auto& vector : clip.vectors) WriteVector(out, vector);
                break;
            }
            case kAnimClipPose: {
                size_t field = out.ReserveU32();
                out.I32(static_cast<int32_t>(clip.bones.size()));
                // The single byte and its padding bring the record to 12 bytes, so the bones start
                // on a word boundary.
                out.U8(0);
                out.Align(4);
                out.PatchU32(field, at(out.Position()));
                for (const AnimBoneDef& bone : clip.bones) {
                    WriteTrack(out, bone.track);
                    out.U32(0);
                    // The def's -1 is turned into the format's own marker; bones take 40 bytes
                    // each.
                    out.U32(bone.parent < 0 ? kAnimNoParent : static_cast<uint32_t>(bone.parent));
                    out.U32(bone.flags);
                }
                break;
            }
            case kAnimClipSampled: {
                const AnimSampledDef& sampled = clip.sampled;
                // Two offsets are reserved because the frames and the values are separate arrays,
                // written one after the other behind this record.
                size_t frames = out.ReserveU32();
                size_t values = out.ReserveU32();
                out.I32(static_cast<int32_t>(sampled.frames.size()));
                out.I32(sampled.startFrame);
                out.I32(sampled.endFrame);
                out.U32(sampled.valueSize);
                out.PatchU32(frames, at(out.Position()));
                for (int32_t frame : sampled.frames) out.I32(frame);
                out.PatchU32(values, at(out.Position()));
                // Copied as given, so the caller must supply the values already in the file's byte
                // order.
                out.Bytes(sampled.values);
                break;
            }
        }
    }

    for (size_t i = 0; i < anim.curves.size(); ++i) {
        const AnimCurveDef& curve = anim.curves[i];
        // Needed when sampled values come just before; the keys themselves are whole words, so
        // later curves add no padding.
        out.Align(4);
        out.PatchU32(curveKeyFields[i], at(out.Position()));
        for (const AnimKeyDef& key : curve.keys) {
            out.I32(key.frame);
            out.F32(key.value);
            // The key's size depends on the curve type: 8 bytes for step and linear, 12 for
            // Hermite and 16 for the other two. A reader can only step through the keys by knowing
            // the type.
            if (curve.type == kAnimCurveHermite) {
                out.F32(key.outTangent);
            } else if (curve.type == kAnimCurveHermiteInOut) {
                out.F32(key.inTangent);
                out.F32(key.outTangent);
            } else if (curve.type == kAnimCurveMixed) {
                out.F32(key.inTangent);
                // Clears the tangent's lowest bits and puts the mode there: 1.0f with mode 3
                // becomes 0x3F800003. The tangent changes by a tiny amount at most. CheckAnim has
                // limited the mode to the mask, so it cannot spill into the rest of the float.
                out.U32((FloatBits(key.outTangent) & ~kAnimModeMask) | key.mode);
            }
        }
    }
    for (size_t i = 0; i < anim.quatCurves.size(); ++i) {
        out.PatchU32(quatKeyFields[i], at(out.Position()));
        for (const AnimQuatKeyDef& key : anim.quatCurves[i].keys) {
            // Each quaternion key takes 12 bytes, the frame and four 16-bit components.
            out.I32(key.frame);
            out.U16(static_cast<uint16_t>(QuatComponent(key.x)));
            out.U16(static_cast<uint16_t>(QuatComponent(key.y)));
            out.U16(static_cast<uint16_t>(QuatComponent(key.z)));
            out.U16(static_cast<uint16_t>(QuatComponent(key.w)));
        }
    }
    *bytes = out.Data();
    return true;
}

bool BuildAnimFile(const AnimFileDef& anim, std::string* bytes, std::string* error) {
    return BuildAnimData(anim, 0, bytes, error);
}

// Builds in memory first, so a def that fails its checks never touches the file at path.
bool WriteAnimFile(const std::string& path, const AnimFileDef& anim, std::string* error) {
    std::string bytes;
    if (!BuildAnimFile(anim, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
