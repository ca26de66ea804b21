/*
 * Changes which character and costume a runner uses and reads them back. The setter checks the
 * whole request before touching anything, then releases the old character, records the new pair
 * and asks for its resource. During static initialisation both directions are also registered as
 * player facts, through which the save reaches them.
 */
#include "game/zavuzi/PlayerCharacters.h"

#include "game/levels/PlayerFacts.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/PlayersManagerCalls.h"

namespace {

bool ValidPlayer(int player) { return player >= 0 && player < kPlayerCount; }

}  // namespace

void SetPlayerCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore) {
    if (!ValidPlayer(player) || !HasCharacterList()) return;
    // The comparison is unsigned, so with six characters 5 passes while 6 and 0xFFFFFFFF are
    // turned away before the cast to int.
    if (character >= static_cast<uint32_t>(GetCharacterCount())) return;
    const int c = static_cast<int>(character);
    const uint32_t costumes = static_cast<uint32_t>(GetCostumeCount(c));
    // A costume past the character's own would index past its costume list.
    if (costumes == 0 || costume >= costumes) return;
    Player& runner = GetPlayerObject(player);
    const int k = static_cast<int>(costume);
    if (runner.GetCharacter() == c && runner.GetCostume() == k) return;
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    // Both releases run while the runner still holds the old pair; SetCharacter comes after them.
    calls.ReleaseCharacter(player);
    calls.ReleaseCharacterResource(player);
    runner.SetCharacter(c, k);
    calls.SetCharacterResource(player, GetCostumeAnimationName(c, k));
    runner.characterLoaded = false;
    if (player == 0 && !doNotStore) SaveGame::SetSelectedCharacter(character, costume);
}

uint32_t GetPlayerCharacter(int player) {
    return ValidPlayer(player) ? static_cast<uint32_t>(GetPlayerObject(player).GetCharacter()) : 0;
}

uint32_t GetPlayerCostume(int player) {
    return ValidPlayer(player) ? static_cast<uint32_t>(GetPlayerObject(player).GetCostume()) : 0;
}

const char* GetPlayerCharacterName(int player) {
    // A player out of range reads as character 0 here, so the result is that character's name.
    return GetCharacterName(static_cast<int>(GetPlayerCharacter(player)));
}

namespace {

// The save applies and records player 0's character as a player fact.
[[maybe_unused]] const bool kCharacterFactsTold = [] {
    PlayerFacts& facts = EditPlayerFacts();
    facts.getCharacter = GetPlayerCharacter;
    facts.setCharacter = SetPlayerCharacter;
    return true;
}();

}  // namespace
