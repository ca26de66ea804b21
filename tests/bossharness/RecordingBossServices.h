#pragma once
// Boss services that record instead of acting: the sets each body played,
// what happened to each effect slot and where it was last placed, the
// rumbles, camera shakes and scripted flags asked for the runner, and the
// beats spawned. Calls that change something land in the step's event text,
// which the harness writes into its trace; with the journal on, every call
// (also the per-step advance, place and update) is appended to it in order.
// Effects are real, empty instances, owned here until the recording ends.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossServices.h"

class EffectInstance;

class RecordingBossServices : public BossServices {
public:
    static constexpr int kSlots = 16;

    RecordingBossServices();
    ~RecordingBossServices() override;

    // The runner as the game finds it: the PhysicsPlayer of the first active player.
    bool FindRunner(BossRunner* runner) override;
    // No models: the body operations are recorded, never carried out.
    CharacterAnimator* CreateBodyAnimator() override { return nullptr; }
    void DestroyBodyAnimator(CharacterAnimator*) override {}
    // No files either: the names asked for and given back are recorded.
    Resource* LoadResource(const char* name) override;
    void ReleaseResource(Resource* resource) override;
    void LoadBody(int body, CharacterAnimator* animator, const Resource* resource) override;
    void ClearBody(int body, CharacterAnimator* animator) override;
    void SetBodySpeed(int body, CharacterAnimator* animator, float speed) override;
    void PlayBodySet(int body, CharacterAnimator* animator, int32_t setId) override;
    void AdvanceBody(int body, CharacterAnimator* animator, float dt) override;
    void PlaceBody(int body, CharacterAnimator* animator, const Matrix4& world) override;
    void RenderBody(int body, CharacterAnimator* animator, SceneNode* node) override;
    void BindModel(int model, AnimatedModel* animated, const Resource* scene) override;
    void RestartModel(int model, AnimatedModel* animated) override;
    void AnimateModel(int model, AnimatedModel* animated, float frames) override;
    void PlaceModel(int model, AnimatedModel* animated, const Matrix4& world) override;
    void RenderModel(int model, AnimatedModel* animated, SceneNode* node) override;
    EffectInstance* CreateEffect(int slot, EffectsResource* effects, const char* name) override;
    void ResetEffect(int slot, EffectInstance* effect) override;
    void StopEffect(int slot, EffectInstance* effect) override;
    void PlaceEffect(int slot, EffectInstance* effect, const Vector4& position) override;
    void UpdateEffect(int slot, EffectInstance* effect, float dt) override;
    void RenderEffect(int slot, EffectInstance* effect) override;
    void ReleaseEffect(int slot, EffectInstance* effect) override;
    // A slot counts as finished from its creation and from each stop until
    // its next reset (or what SetEffectFinished said last).
    bool IsEffectFinished(int slot, EffectInstance* effect) override;
    void SetEffectTransform(int slot, EffectInstance* effect, const Vector4& position,
                            const Quaternion& rotation) override;
    void SpawnEffect(int slot, EffectsResource* effects, const char* name, const Vector4& position) override;
    void Rumble(int player, float strength, float seconds) override;
    void ShakeCamera(int player, float strength, float seconds) override;
    void SetCameraScripted(int player, bool scripted) override;
    void SetCameraFixedFraming(int player, bool fixed) override;
    void SwingCamera(int player) override;
    void SetModeLevel(int player, int level) override;
    // The game's: beats are read and put back as the level does.
    bool ReadBeat(const BeatInstance* beat, BossBeatFacts* out) override;
    void PutBeatBack(BeatInstance* beat) override;
    void SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) override;

    // The step's events ("; "-separated), emptied by the harness each step.
    std::string& Events() { return m_events; }
    // Every call, one line each, while on.
    void SetJournal(bool on) { m_journalOn = on; }
    bool IsJournalOn() const { return m_journalOn; }
    std::vector<std::string>& Journal() { return m_journal; }
    // Appends a line to the journal while it is on (for a boss's own notes).
    void Note(const std::string& line);

    struct EffectRecord {
        int created = 0;
        int reset = 0;
        int stopped = 0;
        int released = 0;
        int placed = 0;
        int updated = 0;
        int transformed = 0;
        int spawned = 0;
        bool finished = true;
        Vector4 position;     // the last place given (or spawned at)
        Quaternion rotation;  // the last transform's
    };
    const EffectRecord& GetEffect(int slot) const { return m_effects[slot]; }
    void SetEffectFinished(int slot, bool finished) {
        if (ValidSlot(slot)) m_effects[slot].finished = finished;
    }
    struct ModelRecord {
        int bound = 0;
        int restarted = 0;
        int animated = 0;     // calls
        float frames = 0.0f;  // their sum
        int placed = 0;
        int rendered = 0;
        Matrix4 world;  // the last place given
    };
    const ModelRecord& GetModel(int model) const { return m_models[model]; }
    // Resources asked for and given back.
    const std::vector<std::string>& GetResourcesLoaded() const { return m_loaded; }
    int GetResourcesReleased() const { return m_released; }
    // Every set played, in order, as (body, set).
    const std::vector<std::pair<int, int>>& GetSetsPlayed() const { return m_sets; }
    int GetRumbles() const { return m_rumbles; }
    int GetShakes() const { return m_shakes; }
    // The last scripted flag asked for player 0's camera.
    bool IsCameraScripted() const { return m_scripted; }
    // The last fixed-framing flag asked for player 0's lens, and the swings.
    bool IsCameraFixedFraming() const { return m_fixedFraming; }
    int GetSwings() const { return m_swings; }
    int GetSpawns() const { return m_spawns; }
    // The last mode level asked for player 0, -1 before any.
    int GetModeLevel() const { return m_modeLevel; }

private:
    // Appends to the step's events and, while on, to the journal.
    void Event(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool ValidSlot(int slot) const { return slot >= 0 && slot < kSlots; }

    std::string m_events;
    std::vector<std::string> m_journal;
    bool m_journalOn = false;
    EffectRecord m_effects[kSlots];
    std::vector<std::unique_ptr<EffectInstance>> m_instances;
    std::vector<std::pair<int, int>> m_sets;
    int m_rumbles = 0;
    int m_shakes = 0;
    bool m_scripted = false;
    bool m_fixedFraming = false;
    int m_swings = 0;
    ModelRecord m_models[kSlots];
    int m_spawns = 0;
    std::vector<std::string> m_loaded;
    int m_released = 0;
    int m_modeLevel = -1;
};
