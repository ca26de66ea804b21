/*
 * Packs beat templates into a library file and offers helpers that fill the twelve parameter words
 * of a beat. The helpers store ints, floats and text as raw 32-bit words next to a type id, which
 * tells a reader how to take them. BuildBeatLibraryFile checks that each text fits its field, then
 * writes the header, the record table and one data block per record. The blocks all have the same
 * size, so their offsets are calculated before they are written.
 */
#include "authoring/BeatLibraryWriter.h"

#include <cstring>

#include "authoring/ByteWriter.h"

namespace {

uint32_t FloatWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// Fills the words from the first on and leaves the rest zero. The list must not hold more than
// twelve, as the array is not checked here.
BeatParamsDef Words(int32_t type, std::initializer_list<uint32_t> words) {
    BeatParamsDef params;
    params.type = type;
    size_t n = 0;
    for (uint32_t word : words) params.words[n++] = word;
    return params;
}

// Keeps the bits of negative numbers: -1 becomes 0xFFFFFFFF.
uint32_t IntWord(int32_t value) { return static_cast<uint32_t>(value); }

// A text fits a field of size bytes with its terminator.
bool Fits(const std::string& text, size_t size) { return text.size() < size && text.find('\0') == std::string::npos; }

bool Refuse(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// The byte of the params at offset 4.. (the low byte of each word first).
uint8_t ParamsByte(const BeatParamsDef& params, size_t offset) {
    // Offsets count from the start of the stored params, whose first four bytes are the type.
    // Offset 9 is byte 5 of the words, the second lowest byte of words[1].
    size_t at = offset - 4;
    return static_cast<uint8_t>(params.words[at / 4] >> (8 * (at % 4)));
}

bool Check(const BeatLibraryDef& library, std::string* error) {
    // This name has no fixed field and ends at its zero byte, so its length is free but a zero
    // inside would cut it short.
    if (library.effectsName.find('\0') != std::string::npos) return Refuse(error, "effects name holds a zero byte");
    for (const BeatLibraryRecordDef& record : library.records) {
        const std::string& name = record.name;
        if (!Fits(name, kBeatLibraryNameSize)) return Refuse(error, "template name too long: " + name);
        for (int group = 0; group < kBeatLibraryGroupCount; ++group)
            if (!Fits(record.sceneLists[group], kBeatLibrarySceneListSize[group]))
                return Refuse(error, "scene list of group " + std::to_string(group) + " too long in " + name);
        for (const std::string& effect : record.effectNames)
            if (!Fits(effect, kBeatLibraryEffectNameSize)) return Refuse(error, "effect name too long in " + name);
        // For this type the words hold text, which could also have been filled in without
        // TutorialPromptParams. A name with no zero byte inside its field is refused.
        if (record.params.type == kBeatLibraryMenuType) {
            bool ends = false;
            for (size_t i = 0; i < kBeatLibraryMenuNameSize && !ends; ++i)
                ends = ParamsByte(record.params, kBeatLibraryMenuNameAt + i) == 0;
            if (!ends) return Refuse(error, "menu name too long in " + name);
        }
    }
    return true;
}

// Every field has a fixed size, so each block comes to kBeatLibraryDataSize bytes. The offsets in
// the record table depend on that; a field added here without changing the constant would shift
// all later blocks.
void WriteData(ByteWriter& out, const BeatLibraryRecordDef& record) {
    for (int group = 0; group < kBeatLibraryGroupCount; ++group)
        out.Name(record.sceneLists[group], kBeatLibrarySceneListSize[group]);
    for (const std::string& effect : record.effectNames) out.Name(effect, kBeatLibraryEffectNameSize);
    out.F32(record.width);
    out.F32(record.height);
    out.F32(record.approachVelocity[0]);
    out.F32(record.approachVelocity[1]);
    out.I32(record.params.type);
    for (uint32_t word : record.params.words) out.U32(word);
    out.F32(record.values[0]);
    out.F32(record.values[1]);
}

}  // namespace

BeatParamsDef BonkTriggerParams(int32_t bonkKind) { return Words(1, {IntWord(bonkKind)}); }

BeatParamsDef SoundTriggerParams(int32_t soundEvent, float volume) {
    return Words(9, {IntWord(soundEvent), FloatWord(volume)});
}

BeatParamsDef ShakeTriggerParams(float strength, float beats, float rumble) {
    return Words(12, {FloatWord(strength), FloatWord(beats), FloatWord(rumble)});
}

// The twelve values use up all the words, so no zero is left over.
BeatParamsDef CameraTriggerParams(const std::array<float, 12>& values) {
    BeatParamsDef params;
    params.type = 13;
    for (size_t n = 0; n < values.size(); ++n) params.words[n] = FloatWord(values[n]);
    return params;
}

BeatParamsDef TutorialPromptParams(const std::string& menuName, uint8_t follow) {
    BeatParamsDef params;
    params.type = kBeatLibraryMenuType;
    std::array<uint8_t, 48> bytes{};
    // A name too long for its field fills it without an end, which the build refuses.
    size_t length = menuName.size() < kBeatLibraryMenuNameSize ? menuName.size() : kBeatLibraryMenuNameSize;
    std::memcpy(bytes.data(), menuName.data(), length);
    // The follow byte sits right behind the name field.
    bytes[kBeatLibraryMenuNameSize] = follow;
    // Packs the lowest byte first, the order ParamsByte reads: a name "Go" (0x47, 0x6F) makes
    // words[0] 0x6F47. The or works because the words start at zero.
    for (size_t i = 0; i < bytes.size(); ++i) params.words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    return params;
}

BeatParamsDef GoldParams(int32_t coinId) { return Words(18, {IntWord(coinId)}); }

BeatParamsDef TreasureParams(int32_t number) { return Words(19, {IntWord(number)}); }

BeatParamsDef EndSequenceParams(int32_t exitWorld, int32_t exitLevel, int32_t exitId) {
    return Words(30, {IntWord(exitWorld), IntWord(exitLevel), IntWord(exitId)});
}

BeatParamsDef FormationParams(int32_t group) { return Words(82, {IntWord(group)}); }

BeatParamsDef RetroCartridgeParams(int32_t world, int32_t level) { return Words(95, {IntWord(world), IntWord(level)}); }

bool BuildBeatLibraryFile(const BeatLibraryDef& library, std::string* bytes, std::string* error) {
    if (!Check(library, error)) return false;
    ByteWriter out;
    out.U32(0);
    out.U32(library.version);
    size_t sizeAt = out.ReserveU32();
    size_t tableAt = out.ReserveU32();
    out.I32(static_cast<int32_t>(library.records.size()));
    out.Bytes(library.effectsName);
    out.U8(0);
    // The effects name can have any length, so the table needs aligning: 20 header bytes, 6
    // characters and the zero make 27, padded to 28.
    out.Align(4);

    out.PatchU32(tableAt, static_cast<uint32_t>(out.Position()));
    // The blocks start right after the table. With the table at 28 and two 40-byte records, the
    // first block is at 108 and the second at 1880.
    size_t firstBlock = out.Position() + library.records.size() * kBeatLibraryRecordSize;
    for (size_t i = 0; i < library.records.size(); ++i) {
        const BeatLibraryRecordDef& record = library.records[i];
        out.Name(record.name, kBeatLibraryNameSize);
        out.I32(record.type);
        out.U32(static_cast<uint32_t>(firstBlock + i * kBeatLibraryDataSize));
    }
    // Must follow the order of the table, as block i is expected at firstBlock plus i block sizes.
    for (const BeatLibraryRecordDef& record : library.records) WriteData(out, record);
    // Patched last, when the position equals the size of the whole file.
    out.PatchU32(sizeAt, static_cast<uint32_t>(out.Position()));
    *bytes = out.Data();
    return true;
}

// Building comes first, so a refused library leaves the file at path alone.
bool WriteBeatLibraryFile(const std::string& path, const BeatLibraryDef& library, std::string* error) {
    std::string bytes;
    if (!BuildBeatLibraryFile(library, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Refuse(error, "cannot write " + path);
    return true;
}
