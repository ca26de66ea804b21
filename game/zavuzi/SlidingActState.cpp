/*
 * Keeps the runner low for as long as Next returns null. There is no timer, so staying or leaving
 * is decided afresh from the input, the ceiling and the unlocks at each call.
 */
#include "game/zavuzi/SlidingActState.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/SlideKickingActState.h"

namespace {

constexpr SoundId kRetroSlideSound = 61;
constexpr int kRetroSlideVolumeKey = 602;

}  // namespace

bool SlidingActState::Enter() {
    m_player->SetActState(kActStateSliding);
    m_player->UpdateAnimation();
    SoundManager* sound = SoundManager::Instance();
    // The sound manager may be absent; the slide then starts silently.
    if (IsCurrentWorldRetro() && sound != nullptr) {
        sound->PlaySound(SoundIdToEvent(kRetroSlideSound), sound->GetLevelVolume(kRetroSlideVolumeKey));
    }
    return true;
}

StateMachineState* SlidingActState::Next() {
    const bool ceiling = IsUnderCeiling();
    if (!ceiling && IsForcedIdle()) return new IdleActState(m_player);
    if (MoveState() == kMoveRailRunning) return new IdleActState(m_player);
    const bool kick = WasKickPressed() && IsKickUnlocked();
    if (!IsSlideHeld() && !ceiling) {
        if (kick) return new KickingActState(m_player, 0.0f);
        return new IdleActState(m_player);
    }
    if (kick) {
        if (IsSlideKickUnlocked()) return new SlideKickingActState(m_player, 0.0f);
        // Under a ceiling without the slide-kick unlock the press starts nothing, and the checks
        // below decide.
        if (!ceiling) return new KickingActState(m_player, 0.0f);
    }
    // Down is held or a ceiling is overhead by now. A jumping runner still needs the unlock to
    // keep sliding, and otherwise goes idle.
    if (!m_player->jumping || IsSlideWhileJumpingUnlocked()) return nullptr;
    return new IdleActState(m_player);
}
