#pragma once
// Writes character list files ("charlist", version 2;
// game/zavuzi/CharacterListFormat.h): the header, the character entries and
// each character's costume table, each where it is placed, the gaps zero.

#include <cstdint>
#include <string>
#include <vector>

struct CharlistCostumeDef {
    int32_t id = 0;
    uint32_t trailBlendMode = 0;
    // Texts of at most 64 characters; 64 fill the field without a terminator.
    std::string displayName;
    std::string animationName;
    std::string selectorModelName;
    std::string unreadName;  // the field the game does not read
    std::string mapIconName;
    std::string trailTextureName;
    std::string cardName;
    std::string platformModelName;
};

struct CharlistCharacterDef {
    int32_t slot = 0;
    std::string name;
    std::vector<CharlistCostumeDef> costumes;  // written in this order, whatever their ids
    // Byte offset of the costume table; -1 places it after everything placed so far.
    int64_t costumeOffset = -1;
};

struct CharlistFileDef {
    uint32_t version = 2;
    // Byte offset of the character entries; -1 right after the header.
    int64_t entriesOffset = -1;
    std::vector<CharlistCharacterDef> characters;
};

// The file's bytes. False, with a reason in *error, when a text is longer
// than its field, an offset does not fit 32 bits, or two parts overlap.
bool BuildCharlistFile(const CharlistFileDef& file, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteCharlistFile(const std::string& path, const CharlistFileDef& file, std::string* error);
