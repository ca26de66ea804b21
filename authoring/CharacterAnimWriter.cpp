/*
 * Builds a character animation file by serializing the clip and set tables apart, then placing
 * them, the scene and the header into one zero-filled string. The tables come first because their
 * extent decides where the scene goes, and the header comes last because it records all three
 * offsets. The write function stores the result only if the build succeeds.
 */
#include "authoring/CharacterAnimWriter.h"

#include <cstring>

#include "authoring/ByteWriter.h"
#include "game/zavuzi/CharacterAnimFormat.h"

namespace {

// Puts bytes at offset of out, growing it with zeros as needed.
void Place(std::string& out, size_t offset, const std::string& bytes) {
    // Existing bytes in the range are overwritten, which is how the header replaces the zeros held
    // for it. A string that is already long enough is not shortened.
    if (out.size() < offset + bytes.size()) out.resize(offset + bytes.size(), '\0');
    std::memcpy(&out[offset], bytes.data(), bytes.size());
}

}  // namespace

bool BuildCharanimFile(const CharanimFileDef& file, std::string* bytes, std::string* error) {
    // A name may fill its field exactly, without a terminator, so only a longer one is refused.
    if (file.name.size() > kCharacterAnimNameSize || file.effectName.size() > kCharacterAnimEffectNameSize) {
        *error = "name or effect name too long";
        return false;
    }
    ByteWriter clips;
    for (const CharanimClipDef& clip : file.clips) {
        if (clip.name.size() > kCharacterClipNameSize) {
            *error = "clip name too long: " + clip.name;
            return false;
        }
        clips.Name(clip.name, kCharacterClipNameSize);
        clips.F32(clip.weight);
        clips.U32(clip.loop);
    }
    ByteWriter sets;
    for (const CharanimSetDef& set : file.sets) {
        sets.I32(set.id);
        sets.I32(set.firstClip);
        sets.I32(set.clipCount);
        sets.U32(set.hasBox);
        sets.F32(set.centre[0]);
        sets.F32(set.centre[1]);
        sets.F32(set.size[0]);
        sets.F32(set.size[1]);
    }
    // Any negative offset selects the default place, not just -1.
    size_t clipsAt = file.clipsAt >= 0 ? static_cast<size_t>(file.clipsAt) : kCharacterAnimHeaderSize;
    // The default follows the clips wherever they were put: 2 clips of 40 bytes at offset 200 put
    // the sets at 280.
    size_t setsAt = file.setsAt >= 0 ? static_cast<size_t>(file.setsAt) : clipsAt + clips.Data().size();

    std::string out(kCharacterAnimHeaderSize, '\0');
    Place(out, clipsAt, clips.Data());
    Place(out, setsAt, sets.Data());
    // Rounds up to a multiple of 16: 200 becomes 208, and 208 stays.
    size_t sceneAt = (out.size() + 15) / 16 * 16;
    std::string scene;
    // The scene is built for this exact offset, so nothing may move it afterwards.
    if (!BuildSceneData(file.scene, sceneAt, &scene, error)) return false;
    Place(out, sceneAt, scene);

    ByteWriter header;
    header.U32(0);
    header.U32(file.version);
    header.U32(0);
    header.U32(static_cast<uint32_t>(clipsAt));
    header.I32(static_cast<int32_t>(file.clips.size()));
    header.U32(static_cast<uint32_t>(setsAt));
    header.I32(static_cast<int32_t>(file.sets.size()));
    header.Name(file.name, kCharacterAnimNameSize);
    header.Name(file.effectName, kCharacterAnimEffectNameSize);
    header.U32(static_cast<uint32_t>(sceneAt));
    header.I32(file.mainNode);
    header.I32(file.secondNode);
    header.F32(file.scale);
    header.U32(file.anchorBones[0]);
    header.U32(file.anchorBones[1]);
    for (const auto& offset : file.anchorOffsets)
        for (float value : offset) header.F32(value);
    Place(out, 0, header.Data());
    *bytes = out;
    return true;
}

bool WriteCharanimFile(const std::string& path, const CharanimFileDef& file, std::string* error) {
    std::string bytes;
    if (!BuildCharanimFile(file, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
