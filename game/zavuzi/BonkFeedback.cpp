/*
 * Picks the bonk sound and its volume for the current world, then rumbles the slot and queues the
 * sound.
 */
#include "game/zavuzi/BonkFeedback.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

void PlayBonkFeedback(int player) {
    int sound = 7;
    int volumeKey = 24;
    if (IsRetroWorld(GetCurrentWorldIndex())) {
        // A test's stand-in in the slot counts as having no lives.
        const Player* runner = dynamic_cast<const Player*>(GetPlayer(player));
        // Null when the slot holds something other than a Player, which selects 55 and 607.
        const bool livesLeft = runner != nullptr && runner->GetLives() > 0;
        sound = livesLeft ? 49 : 55;
        volumeKey = livesLeft ? 606 : 607;
    }
    // Comes before the sound manager check, so the rumble does not depend on sound.
    RumbleSlot(player, 1.0f, 1.5f * Tuning::RumbleFramesKick);
    if (SoundManager* manager = SoundManager::Instance())
        manager->PlayOnBeat(SoundIdToEvent(sound), manager->GetLevelVolume(volumeKey));
}
