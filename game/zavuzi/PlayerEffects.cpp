/*
 * Steers a runner's particle effects from a per-frame view of the player. Mode effects restart,
 * follow or fade according to hit and movement; the single state-effect slot serves both
 * handed-over effects and rail dust; each foot carries a raised flag that turns a touchdown into
 * one cloud. Foot clouds are handed back to the dust source at once, while the slot's effect is
 * released here when it finishes.
 */
#include "game/zavuzi/PlayerEffects.h"

#include <cmath>

#include "engine/effects/EffectInstance.h"
#include "engine/math/Transform.h"
#include "game/levels/EffectPools.h"
#include "game/levels/GameEffectSet.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerMode.h"

namespace {

// The character whose aura sits higher on its model.
constexpr int kRaisedAuraCharacter = 5;
constexpr float kRaisedAuraHeight = 0.151f;
constexpr int kDustPool = 0;

bool IsMoving(const PlayerEffectsFrame& frame) {
    float dx = frame.position.x - frame.previousPosition.x;
    float dy = frame.position.y - frame.previousPosition.y;
    float dz = frame.position.z - frame.previousPosition.z;
    // The distance is per frame, not per second: a move of 0.1 counts as standing still, 0.2 as
    // moving.
    return std::sqrt(dx * dx + dy * dy + dz * dz) >= kPlayerMovingDistance;
}

Transform ModeEffectTransform(const PlayerEffectsFrame& frame) {
    Transform t;
    Transform::FromMatrix(t, frame.world);
    if (frame.character == kRaisedAuraCharacter) t.position.y += kRaisedAuraHeight;
    if (frame.actState == kActStateSliding || frame.actState == kActStateSlideKicking)
        t.scale = Vector4(1.0f, 0.5f, 1.0f, t.scale.w);
    else if (frame.moveState == kMoveRailHanging)
        t.scale = Vector4(1.0f, -1.0f, 1.0f, t.scale.w);
    return t;
}

// A foot coming down while raised spawns a cloud at the foot; a foot above
// the threshold is raised again. A foot without a bone does nothing.
void JudgeFoot(const Matrix4* foot, bool& raised, const PlayerEffectsFrame& frame, PlayerDustSource& dust) {
    if (foot == nullptr) return;
    bool down = foot->m[13] < frame.world.m[13] + kFootDownHeight;
    if (!down) {
        raised = true;
        return;
    }
    // Without the flag a foot resting on the ground would spawn a cloud on every call.
    if (!raised) return;
    if (EffectInstance* cloud = dust.CreateDust(kGameEffectRunDustCloud)) {
        Transform t;
        Transform::FromMatrix(t, *foot);
        cloud->SetTransform(t);
        dust.ReleaseDust(cloud);
    }
    // Cleared even when no cloud could be made, so the next attempt waits until the foot has been
    // lifted.
    raised = false;
}

class ModeDustSource : public PlayerDustSource {
public:
    void SetPlayer(int index) { m_player = index; }

    EffectInstance* CreateDust(uint32_t effectId) override {
        PlayerMode* mode = GetPlayerMode(m_player);
        ModeRecord* record = mode != nullptr ? mode->GetRecordForLevel(1) : nullptr;
        return record != nullptr ? record->GetEffect()->GetEmitter(effectId) : nullptr;
    }
    void ReleaseDust(EffectInstance* effect) override { DeferEffectRelease(effect, kDustPool); }

private:
    int m_player = 0;
};

// One source per player, so a reference handed out for one player is not redirected by a call for
// another.
ModeDustSource g_modeDust[4];

}  // namespace

PlayerDustSource& GetModeDustSource(int playerIndex) {
    g_modeDust[playerIndex].SetPlayer(playerIndex);
    return g_modeDust[playerIndex];
}

void UpdateModeEffects(EffectInstance* const modeEffects[5], const PlayerEffectsFrame& frame, float dt) {
    bool following = IsMoving(frame) && frame.moveState != kMoveRunningIn;
    for (int i = 0; i < 5; ++i) {
        EffectInstance* effect = modeEffects[i];
        if (effect == nullptr) continue;
        if (frame.hit) {
            if (!effect->IsFinished()) {
                effect->Stop();
                effect->Reset();
            }
        } else if (following) {
            if (effect->IsFinished()) effect->Reset();
            effect->SetTransform(ModeEffectTransform(frame));
            effect->Update(dt);
        } else {
            // The transform is left alone here, so the effect plays on where it was last placed
            // instead of jumping to the runner.
            effect->Update(dt);
            if (!effect->IsFinished()) effect->Stop();
        }
    }
}

void UpdateStateAndDustEffects(PlayerEffectsState& state, const PlayerEffectsFrame& frame, PlayerDustSource& dust,
                               float dt) {
    if (state.stateEffect != nullptr) {
        Transform t;
        Transform::FromMatrix(t, frame.world);
        state.stateEffect->SetTransform(t);
        state.stateEffect->Update(dt);
        // Emptying the slot here lets rail dust take it further down in the same call.
        if (state.stateEffect->IsFinished()) {
            ReleaseEffectInstance(state.stateEffect);
            state.stateEffect = nullptr;
        }
    }
    bool railDustMade = false;
    // An effect already in the slot keeps rail dust out; the test repeats on each call, so the
    // dust starts once the slot is empty and contact still holds.
    if (state.stateEffect == nullptr && frame.railContact) {
        if (EffectInstance* railDust = dust.CreateDust(kGameEffectRailDustCloud)) {
            Vector4 at(frame.position.x, frame.position.y, frame.position.z, 0.0f);
            railDust->SetTransform(Transform(at, Quaternion()));
            state.stateEffect = railDust;
            state.railDustOn = true;
            railDustMade = true;
        }
    }
    if (!railDustMade && frame.grounded && frame.moveState != kMoveRunningIn && frame.animationId != -1) {
        JudgeFoot(frame.footA, state.footARaised, frame, dust);
        JudgeFoot(frame.footB, state.footBRaised, frame, dust);
    }
    // The slot's effect is only stopped; it stays there until a later call finds it finished.
    // Clearing the flag keeps the stop from being repeated.
    if (!frame.railContact && state.railDustOn) {
        if (state.stateEffect != nullptr) state.stateEffect->Stop();
        state.railDustOn = false;
    }
}

void ReplaceStateEffect(PlayerEffectsState& state, EffectInstance* effect) {
    if (effect == nullptr) return;
    if (state.stateEffect != nullptr) {
        state.stateEffect->Stop();
        ReleaseEffectInstance(state.stateEffect);
    }
    // The slot now owns the effect, which is released when it finishes or is replaced.
    state.stateEffect = effect;
}
