/*
 * Holds the one access point through which bosses reach the game, with a stand-by object whose
 * operations do nothing. The current pointer starts at that object and returns to it when null is
 * installed, so callers can use the reference without a null test.
 */
#include "game/bosses/BossServices.h"

namespace {

// No level being played: nothing to fight, show or spawn.
class NoBossServices : public BossServices {
public:
    // False tells the caller that its runner was not filled in, so it must not read a position
    // from it.
    bool FindRunner(BossRunner*) override { return false; }
    CharacterAnimator* CreateBodyAnimator() override { return nullptr; }
    void DestroyBodyAnimator(CharacterAnimator*) override {}
    // Null flows on as a missing file would: CyberBoss turns it into a null effects library.
    Resource* LoadResource(const char*) override { return nullptr; }
    void ReleaseResource(Resource*) override {}
    void LoadBody(int, CharacterAnimator*, const Resource*) override {}
    void ClearBody(int, CharacterAnimator*) override {}
    void SetBodySpeed(int, CharacterAnimator*, float) override {}
    void PlayBodySet(int, CharacterAnimator*, int32_t) override {}
    void AdvanceBody(int, CharacterAnimator*, float) override {}
    void PlaceBody(int, CharacterAnimator*, const Matrix4&) override {}
    void RenderBody(int, CharacterAnimator*, SceneNode*) override {}
    void BindModel(int, AnimatedModel*, const Resource*) override {}
    void RestartModel(int, AnimatedModel*) override {}
    void AnimateModel(int, AnimatedModel*, float) override {}
    void PlaceModel(int, AnimatedModel*, const Matrix4&) override {}
    void RenderModel(int, AnimatedModel*, SceneNode*) override {}
    // BossEffect keeps this null and passes it back on each step, which the empty operations here
    // accept.
    EffectInstance* CreateEffect(int, EffectsResource*, const char*) override { return nullptr; }
    void ResetEffect(int, EffectInstance*) override {}
    void StopEffect(int, EffectInstance*) override {}
    void PlaceEffect(int, EffectInstance*, const Vector4&) override {}
    void UpdateEffect(int, EffectInstance*, float) override {}
    void RenderEffect(int, EffectInstance*) override {}
    void ReleaseEffect(int, EffectInstance*) override {}
    // True rather than false, so that code waiting for an effect to end is not held up.
    bool IsEffectFinished(int, EffectInstance*) override { return true; }
    void SetEffectTransform(int, EffectInstance*, const Vector4&, const Quaternion&) override {}
    void SpawnEffect(int, EffectsResource*, const char*, const Vector4&) override {}
    void Rumble(int, float, float) override {}
    void ShakeCamera(int, float, float) override {}
    void SetCameraScripted(int, bool) override {}
    void SetCameraFixedFraming(int, bool) override {}
    void SwingCamera(int) override {}
    void SetModeLevel(int, int) override {}
    bool ReadBeat(const BeatInstance*, BossBeatFacts*) override { return false; }
    void PutBeatBack(BeatInstance*) override {}
    void SpawnBeat(int, const char*, float, float, uint8_t) override {}
};

NoBossServices g_noServices;
BossServices* g_services = &g_noServices;

}  // namespace

BossServices& GetBossServices() { return *g_services; }

// The pointer is stored, not owned: the installed object must outlive its use, and its owner
// should install null before destroying it.
void SetBossServices(BossServices* services) { g_services = services != nullptr ? services : &g_noServices; }
