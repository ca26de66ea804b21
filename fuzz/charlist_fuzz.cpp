// Character list files ("charlist"): read as the resource's load reads
// them, then merged into a list of 14 slots and a package's records removed
// again, as the game does. A refused file must build nothing; a read one
// must have kept every count inside the file, and the merged list must
// hold each slot's costumes by ascending id with no id twice.

#include <cstring>
#include <vector>

#include "authoring/CharacterListWriter.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/CharacterListFormat.h"
#include "tools/mkdata/DemoCharacters.h"

namespace {

bool Terminated(const char* text) { return std::memchr(text, '\0', kCharacterTextSize) != nullptr; }

void CheckRead(const DynArray<CharacterRecord>& records, size_t size) {
    if (static_cast<size_t>(records.Num()) > size / kCharlistCharacterSize) FuzzFinding();
    for (const CharacterRecord& record : records) {
        if (record.available != 1 || record.sourcePackage != nullptr || !Terminated(record.name)) FuzzFinding();
        // Costume tables may share bytes, so only each one is bounded by the file.
        if (static_cast<size_t>(record.costumes.Num()) > size / kCharlistCostumeSize) FuzzFinding();
        for (const CostumeRecord& costume : record.costumes) {
            if (costume.present != 1) FuzzFinding();
            for (const char* text :
                 {costume.displayName, costume.animationName, costume.selectorModelName, costume.trailTextureName,
                  costume.mapIconName, costume.cardName, costume.platformModelName})
                if (!Terminated(text)) FuzzFinding();
        }
    }
}

void CheckList(const CharacterList& list) {
    for (int c = 0; c < list.records.Num(); ++c) {
        const CharacterRecord& record = list.records[c];
        if (!record.available && record.costumes.Num() != 0) FuzzFinding();
        for (int k = 1; k < record.costumes.Num(); ++k)
            if (record.costumes[k - 1].id >= record.costumes[k].id) FuzzFinding();
    }
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    ScopedResourceId scope("fuzz.charlist", kCharacterResourceType, kScopedResourceIdTransient);
    CharacterResource* resource = new CharacterResource(scope.Get());
    ReadResult result = ReadCharacterList(data, size, resource->records);
    if (!result.Ok()) {
        if (!resource->records.IsEmpty()) FuzzFinding();
        resource->Release();
        return;
    }
    CheckRead(resource->records, size);

    // Once as the base list, once as a package's, then the package removed.
    static ResourcePackage package("fuzz");
    CharacterList list;
    list.Merge(*resource, nullptr);
    list.Merge(*resource, &package);
    CheckList(list);
    if (list.records.Num() != kCharacterSlotCount) FuzzFinding();
    list.RemovePackage(&package);
    if (list.records.Num() != kCharacterSlotCount) FuzzFinding();  // the base list named every slot it filled
    CheckList(list);
    resource->Release();
}

void AddSeed(std::vector<FuzzSeed>& seeds, const char* name, const CharlistFileDef& file) {
    std::string bytes;
    std::string error;
    if (BuildCharlistFile(file, &bytes, &error)) seeds.push_back({name, bytes});
}

CharlistCharacterDef Character(int32_t slot, const char* name, std::vector<int32_t> ids) {
    CharlistCharacterDef character;
    character.slot = slot;
    character.name = name;
    for (int32_t id : ids) {
        CharlistCostumeDef costume;
        costume.id = id;
        costume.displayName = "costume";
        costume.animationName = "Characters/x.charanim";
        character.costumes.push_back(costume);
    }
    return character;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    AddSeed(seeds, "demo", DemoCharacterList());

    CharlistFileDef mixed;
    mixed.entriesOffset = 3000;  // behind the first costume table
    mixed.characters.push_back(Character(3, "three", {3, 1, 2, 2}));
    mixed.characters.push_back(Character(13, "last", {-5, 7}));
    mixed.characters.push_back(Character(14, "outside", {0}));
    mixed.characters.push_back(Character(3, "again", {0, 1}));
    mixed.characters.push_back(Character(0, "none", {}));
    mixed.characters[0].costumeOffset = 40;
    AddSeed(seeds, "mixed-offsets", mixed);

    AddSeed(seeds, "empty", CharlistFileDef());
}

}  // namespace

ZINTARO_FUZZ_TARGET("charlist_fuzz", Feed, Seeds);
