/*
 * Defines the demo character with its two costumes and writes the character list along with the
 * trail textures it names. Every file name of a costume is derived from one stem, and other
 * writers in this tool read those names from the records. The textures are written first and the
 * list last, so a failed texture leaves no new list behind.
 */
#include "tools/mkdata/DemoCharacters.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Image.h"
#include "tools/mkdata/DemoTextures.h"

namespace {

// Builds all the paths from the stem: "MarshalGlimmerNight" gives
// "Textures/MarshalGlimmerNightTrail.qztex" for the trail. The paths are relative to the output
// directory.
CharlistCostumeDef Costume(int32_t id, const std::string& display, const std::string& file) {
    CharlistCostumeDef costume;
    costume.id = id;
    costume.trailBlendMode = 2;  // additive: the trail glows
    costume.displayName = display;
    costume.animationName = "Characters/" + file + ".charanim";
    costume.selectorModelName = "Graphics/characters/" + file + "Selector.qztex";
    costume.mapIconName = "Graphics/icons/Map" + file + ".qztex";
    costume.trailTextureName = "Textures/" + file + "Trail.qztex";
    costume.cardName = "Graphics/cards/" + file + ".qztex";
    costume.platformModelName = "Graphics/characters/" + file + "Platform.qztex";
    return costume;
}

}  // namespace

// The order of the costumes matters as well as their ids, since the writers choose colours by
// position in this list.
CharlistFileDef DemoCharacterList() {
    CharlistCharacterDef hero;
    hero.slot = 0;
    hero.name = "MarshalGlimmer";
    hero.costumes.push_back(Costume(0, "Classic", "MarshalGlimmer"));
    hero.costumes.push_back(Costume(1, "Night Run", "MarshalGlimmerNight"));
    CharlistFileDef file;
    file.characters.push_back(hero);
    return file;
}

bool WriteDemoCharacters(const std::string& outDir, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(outDir + "/Gameplay", made);
    if (made) {
        *error = "cannot create " + outDir + "/Gameplay";
        return false;
    }
    // The error code can be used again, because create_directories clears it on success.
    std::filesystem::create_directories(outDir + "/Textures", made);
    if (made) {
        *error = "cannot create " + outDir + "/Textures";
        return false;
    }
    const CharlistFileDef list = DemoCharacterList();
    // Each costume's trail texture, at the name its record gives.
    const uint32_t trailColors[] = {PackColor(255, 190, 60, 255), PackColor(120, 90, 255, 255)};
    int costumeNumber = 0;
    for (const CharlistCharacterDef& character : list.characters) {
        for (const CharlistCostumeDef& costume : character.costumes) {
            // Costume 0 gets the orange trail and costume 1 the violet one; further costumes would
            // alternate between the two.
            const uint32_t color = trailColors[costumeNumber++ % 2];
            if (!WriteTextureFile(outDir + "/" + costume.trailTextureName, DemoTrailTexture(color), error))
                return false;
        }
    }
    return WriteCharlistFile(outDir + "/Gameplay/characters.charlist", list, error);
}
