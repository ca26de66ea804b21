#include "game/zavuzi/CharacterList.h"

#include "engine/core/DynArray.h"

namespace {

struct CharacterRecord {
    int32_t costumeCount;
};

DynArray<CharacterRecord>* g_characterList = nullptr;

}  // namespace

void CreateCharacterList(const int32_t* costumeCounts, int count) {
    DestroyCharacterList();
    g_characterList = new DynArray<CharacterRecord>();
    for (int i = 0; i < count; ++i) g_characterList->Append({costumeCounts[i] > 0 ? costumeCounts[i] : 0});
}

void DestroyCharacterList() {
    delete g_characterList;
    g_characterList = nullptr;
}

int GetCharacterCount() { return g_characterList != nullptr ? g_characterList->Num() : 0; }

int GetCostumeCount(int character) {
    if (character < 0 || character >= GetCharacterCount()) return 0;
    return (*g_characterList)[character].costumeCount;
}
