/*
 * Stands in for the game's boss services by counting and describing calls in place of carrying
 * them out. Calls that change something go through Event into the step's text; frequent per-step
 * calls reach only the journal, and only while it is on. Finding the runner, reading a beat and
 * putting one back are passed to the game's services, so a boss still reacts to real play state.
 * Effect and model calls with a slot outside the table leave no record.
 */
#include "tests/bossharness/RecordingBossServices.h"

#include <cstdarg>
#include <cstdio>

#include "engine/effects/EffectInstance.h"
#include "game/levels/play/GameBossServices.h"

// Reserves room up front so that a usual step's text grows without reallocating.
RecordingBossServices::RecordingBossServices() { m_events.reserve(512); }

// Defined here because the header only forward-declares EffectInstance, and destroying the
// unique_ptrs needs the complete type.
RecordingBossServices::~RecordingBossServices() = default;

void RecordingBossServices::Event(const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    // Text beyond 159 characters is cut off, as vsnprintf keeps the last byte for the terminator.
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // The separator goes only between events, as in "rumble 0 0.500 0.250; shake 0 0.400 0.500";
    // the journal gets each line without it.
    if (!m_events.empty()) m_events += "; ";
    m_events += line;
    if (m_journalOn) m_journal.emplace_back(line);
}

// Bypasses the event text, so a boss's own notes never alter the step's trace.
void RecordingBossServices::Note(const std::string& line) {
    if (m_journalOn) m_journal.push_back(line);
}

bool RecordingBossServices::FindRunner(BossRunner* runner) { return GetGameBossServices().FindRunner(runner); }

Resource* RecordingBossServices::LoadResource(const char* name) {
    m_loaded.emplace_back(name);
    // The caller always gets null, so code under the harness has to cope with a missing resource.
    return nullptr;
}

// Counts the call whatever the pointer is, null included.
void RecordingBossServices::ReleaseResource(Resource*) { ++m_released; }

void RecordingBossServices::LoadBody(int body, CharacterAnimator*, const Resource*) { Event("load body %d", body); }

void RecordingBossServices::ClearBody(int body, CharacterAnimator*) { Event("clear body %d", body); }

void RecordingBossServices::SetBodySpeed(int body, CharacterAnimator*, float speed) {
    Event("speed body %d %.3f", body, speed);
}

void RecordingBossServices::PlayBodySet(int body, CharacterAnimator*, int32_t setId) {
    // Nothing is filtered: repeats and negative ids are kept too, so avoiding a replay is up to
    // the boss.
    m_sets.emplace_back(body, setId);
    Event("play body %d set %d", body, setId);
}

void RecordingBossServices::AdvanceBody(int body, CharacterAnimator*, float) {
    // Would repeat on every step, so it stays out of the event text and appears only in the
    // journal.
    if (m_journalOn) m_journal.push_back("advance body " + std::to_string(body));
}

void RecordingBossServices::PlaceBody(int body, CharacterAnimator*, const Matrix4&) {
    if (m_journalOn) m_journal.push_back("place body " + std::to_string(body));
}

void RecordingBossServices::RenderBody(int body, CharacterAnimator*, SceneNode*) {
    if (m_journalOn) m_journal.push_back("render body " + std::to_string(body));
}

void RecordingBossServices::BindModel(int model, AnimatedModel*, const Resource*) {
    // Valid slots are 0 to 15. Any other is dropped before the array is indexed, with no count and
    // no event.
    if (!ValidSlot(model)) return;
    ++m_models[model].bound;
    Event("bind model %d", model);
}

void RecordingBossServices::RestartModel(int model, AnimatedModel*) {
    if (!ValidSlot(model)) return;
    ++m_models[model].restarted;
    Event("restart model %d", model);
}

void RecordingBossServices::AnimateModel(int model, AnimatedModel*, float frames) {
    if (!ValidSlot(model)) return;
    ++m_models[model].animated;
    // Adds up the frames over all calls, so two calls of 0.5 leave animated at 2 and frames at
    // 1.0.
    m_models[model].frames += frames;
    if (m_journalOn) m_journal.push_back("animate model " + std::to_string(model));
}

void RecordingBossServices::PlaceModel(int model, AnimatedModel*, const Matrix4& world) {
    if (!ValidSlot(model)) return;
    ++m_models[model].placed;
    m_models[model].world = world;
    if (m_journalOn) m_journal.push_back("place model " + std::to_string(model));
}

void RecordingBossServices::RenderModel(int model, AnimatedModel*, SceneNode*) {
    if (!ValidSlot(model)) return;
    ++m_models[model].rendered;
    if (m_journalOn) m_journal.push_back("render model " + std::to_string(model));
}

// The name is printed with %s and must not be null.
EffectInstance* RecordingBossServices::CreateEffect(int slot, EffectsResource*, const char* name) {
    if (!ValidSlot(slot)) return nullptr;
    ++m_effects[slot].created;
    // A new effect counts as finished until ResetEffect starts it.
    m_effects[slot].finished = true;
    // Creating again in the same slot adds another instance and keeps the old one, so pointers
    // handed out earlier stay valid for the recorder's lifetime. Growth of the vector moves the
    // owners, not the instances.
    m_instances.emplace_back(new EffectInstance());
    Event("create effect %d %s", slot, name);
    return m_instances.back().get();
}

void RecordingBossServices::ResetEffect(int slot, EffectInstance* effect) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    ++m_effects[slot].reset;
    // From here the effect counts as running. Time alone never ends it, because UpdateEffect
    // ignores its dt; a stop or SetEffectFinished does.
    m_effects[slot].finished = false;
    Event("reset effect %d", slot);
}

void RecordingBossServices::StopEffect(int slot, EffectInstance* effect) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    ++m_effects[slot].stopped;
    m_effects[slot].finished = true;
    Event("stop effect %d", slot);
}

void RecordingBossServices::PlaceEffect(int slot, EffectInstance* effect, const Vector4& position) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    ++m_effects[slot].placed;
    // Shares the position field with SetEffectTransform and SpawnEffect, so it holds whichever
    // call came last.
    m_effects[slot].position = position;
    if (m_journalOn) m_journal.push_back("place effect " + std::to_string(slot));
}

void RecordingBossServices::UpdateEffect(int slot, EffectInstance* effect, float) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    ++m_effects[slot].updated;
    if (m_journalOn) m_journal.push_back("update effect " + std::to_string(slot));
}

void RecordingBossServices::RenderEffect(int slot, EffectInstance* effect) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    // Rendering an effect has no counter, unlike a model, so only the journal shows it.
    if (m_journalOn) m_journal.push_back("render effect " + std::to_string(slot));
}

void RecordingBossServices::ReleaseEffect(int slot, EffectInstance* effect) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    // A release counts as a stop as well: one StopEffect followed by a release gives stopped 2 and
    // released 1. The instance itself stays in m_instances.
    ++m_effects[slot].stopped;
    ++m_effects[slot].released;
    Event("release effect %d", slot);
}

void RecordingBossServices::Rumble(int player, float strength, float seconds) {
    // The total covers all players; the event text tells them apart.
    ++m_rumbles;
    Event("rumble %d %.3f %.3f", player, strength, seconds);
}

void RecordingBossServices::ShakeCamera(int player, float strength, float seconds) {
    ++m_shakes;
    Event("shake %d %.3f %.3f", player, strength, seconds);
}

void RecordingBossServices::SetCameraScripted(int player, bool scripted) {
    // Only player 0's flag is remembered, while the event is written for any player.
    if (player == 0) m_scripted = scripted;
    Event("scripted %d %d", player, scripted ? 1 : 0);
}

void RecordingBossServices::SetCameraFixedFraming(int player, bool fixed) {
    if (player == 0) m_fixedFraming = fixed;
    Event("framing %d %d", player, fixed ? 1 : 0);
}

void RecordingBossServices::SwingCamera(int player) {
    ++m_swings;
    Event("swing %d", player);
}

void RecordingBossServices::SetModeLevel(int player, int level) {
    if (player == 0) m_modeLevel = level;
    Event("mode %d %d", player, level);
}

bool RecordingBossServices::ReadBeat(const BeatInstance* beat, BossBeatFacts* out) {
    return GetGameBossServices().ReadBeat(beat, out);
}

void RecordingBossServices::PutBeatBack(BeatInstance* beat) { GetGameBossServices().PutBeatBack(beat); }

void RecordingBossServices::SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) {
    // No beat is created, so a boss's shots show up only as a count and an event.
    ++m_spawns;
    Event("spawn %d %s %.3f %.3f %d", player, templateName, x, y, flag);
}

bool RecordingBossServices::IsEffectFinished(int slot, EffectInstance* effect) {
    // An unusable slot or a null effect reports finished, so a boss waiting for the effect to end
    // is not held up forever.
    if (!ValidSlot(slot) || effect == nullptr) return true;
    return m_effects[slot].finished;
}

void RecordingBossServices::SetEffectTransform(int slot, EffectInstance* effect, const Vector4& position,
                                               const Quaternion& rotation) {
    if (!ValidSlot(slot) || effect == nullptr) return;
    ++m_effects[slot].transformed;
    m_effects[slot].position = position;
    m_effects[slot].rotation = rotation;
    if (m_journalOn) m_journal.push_back("transform effect " + std::to_string(slot));
}

void RecordingBossServices::SpawnEffect(int slot, EffectsResource*, const char* name, const Vector4& position) {
    if (!ValidSlot(slot)) return;
    // Makes no instance and leaves the slot's finished flag alone, so a spawn does not disturb an
    // effect already running there.
    ++m_effects[slot].spawned;
    m_effects[slot].position = position;
    Event("spawn effect %d %s %.3f %.3f %.3f", slot, name, position.x, position.y, position.z);
}
