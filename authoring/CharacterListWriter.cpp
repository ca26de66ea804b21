/*
 * Builds a character list from separately serialized parts, each with its own offset, chosen by
 * the caller or assigned after what is already placed. The costume tables are settled first, since
 * the character entries store their offsets, and the header joins last. The parts are then sorted,
 * checked for overlap and copied into a zero-filled string of the final size.
 */
#include "authoring/CharacterListWriter.h"

#include <algorithm>
#include <cstring>

#include "authoring/ByteWriter.h"
#include "game/zavuzi/CharacterListFormat.h"

namespace {

// One part of the file: its bytes at its offset.
struct Block {
    // Held in 64 bits so that offset plus size cannot wrap in the overlap check.
    uint64_t offset;
    std::string bytes;
    // Names the part in overlap messages.
    std::string what;
};

// Refuses a long text before anything is appended, where Name alone would cut it silently.
bool Text(ByteWriter& out, const std::string& text, const std::string& what, std::string* error) {
    if (text.size() > kCharlistTextSize) {
        *error = what + " '" + text + "' is longer than " + std::to_string(kCharlistTextSize) + " characters";
        return false;
    }
    out.Name(text, kCharlistTextSize);
    return true;
}

bool CostumeBytes(ByteWriter& out, const CharlistCostumeDef& costume, std::string* error) {
    out.I32(costume.id);
    out.U32(costume.trailBlendMode);
    // The order of the calls is the order of the fields in the record, and the chain stops at the
    // first text that is too long.
    return Text(out, costume.displayName, "display name", error) &&
           Text(out, costume.animationName, "animation name", error) &&
           Text(out, costume.selectorModelName, "selector model name", error) &&
           Text(out, costume.unreadName, "unread text", error) &&
           Text(out, costume.mapIconName, "map icon name", error) &&
           Text(out, costume.trailTextureName, "trail texture name", error) &&
           Text(out, costume.cardName, "card name", error) &&
           Text(out, costume.platformModelName, "platform model name", error);
}

bool FitsOffset(uint64_t offset, const std::string& what, std::string* error) {
    if (offset <= UINT32_MAX) return true;
    *error = what + " offset does not fit 32 bits";
    return false;
}

}  // namespace

bool BuildCharlistFile(const CharlistFileDef& file, std::string* bytes, std::string* error) {
    // Where each costume table goes: as chosen, or after what is placed so far.
    uint64_t entriesOffset = file.entriesOffset >= 0 ? static_cast<uint64_t>(file.entriesOffset) : kCharlistHeaderSize;
    if (!FitsOffset(entriesOffset, "entry table", error)) return false;
    // The furthest byte taken so far. The entry table's share is worked out from the character
    // count, as its bytes do not exist yet.
    uint64_t end =
        std::max<uint64_t>(kCharlistHeaderSize, entriesOffset + file.characters.size() * kCharlistCharacterSize);
    std::vector<Block> blocks;
    ByteWriter entries;
    for (size_t i = 0; i < file.characters.size(); ++i) {
        const CharlistCharacterDef& character = file.characters[i];
        ByteWriter costumes;
        for (const CharlistCostumeDef& costume : character.costumes)
            if (!CostumeBytes(costumes, costume, error)) return false;
        uint64_t offset = character.costumeOffset >= 0 ? static_cast<uint64_t>(character.costumeOffset) : end;
        std::string what = "costume table of character " + std::to_string(i);
        if (!FitsOffset(offset, what, error)) return false;
        // A chosen offset moves end only if the table reaches past it: with end at 1000, one
        // 520-byte costume at 2000 makes the next automatic table start at 2520.
        end = std::max<uint64_t>(end, offset + costumes.Data().size());
        blocks.push_back({offset, costumes.Data(), what});

        entries.I32(character.slot);
        if (!Text(entries, character.name, "character name", error)) return false;
        entries.I32(static_cast<int32_t>(character.costumes.size()));
        // FitsOffset has already ruled out a value that this cast would cut.
        entries.U32(static_cast<uint32_t>(offset));
    }
    blocks.push_back({entriesOffset, entries.Data(), "entry table"});

    ByteWriter header;
    header.Bytes("CHRL", 4);
    header.U32(file.version);
    header.U32(0);
    header.I32(static_cast<int32_t>(file.characters.size()));
    header.U32(static_cast<uint32_t>(entriesOffset));
    blocks.push_back({0, header.Data(), "header"});

    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.offset < b.offset; });
    const Block* reaching = nullptr;  // the placed block that reaches furthest so far
    for (const Block& block : blocks) {
        // An empty table occupies nothing, so its offset may fall inside another part.
        if (block.bytes.empty()) continue;
        // Parts may touch: the 20-byte header ends at 20, so a part at 20 passes and one at 19
        // fails.
        if (reaching != nullptr && reaching->offset + reaching->bytes.size() > block.offset) {
            *error = reaching->what + " overlaps " + block.what;
            return false;
        }
        // The pointer stays valid because blocks no longer changes after the sort.
        if (reaching == nullptr || block.offset + block.bytes.size() > reaching->offset + reaching->bytes.size())
            reaching = &block;
    }
    // Each block ends at or before end, so the copies below stay inside the string and the gaps
    // remain zero.
    bytes->assign(static_cast<size_t>(end), '\0');
    for (const Block& block : blocks)
        std::memcpy(&(*bytes)[static_cast<size_t>(block.offset)], block.bytes.data(), block.bytes.size());
    return true;
}

bool WriteCharlistFile(const std::string& path, const CharlistFileDef& file, std::string* error) {
    std::string bytes;
    if (!BuildCharlistFile(file, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
