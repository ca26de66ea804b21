/*
 * Keeps each player's mode level and maps it to a shared record with a score multiplier and
 * effects. The records are static and belong to no player; a PlayerMode holds just its level and
 * looks the record up at each call, so a change of world takes effect without touching the
 * players. Level changes go through SetMode or SetModeQuiet, which also bring the music into line.
 * Other code reads the levels through the player facts filled in at the end.
 */
#include "game/zavuzi/PlayerMode.h"

#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayUi.h"

namespace {

constexpr int kTechnoWorld = 4;
// The level-value key of the announce note's volume.
constexpr int kAnnounceVolumeKey = 6;

// Built during static initialisation: only the file names are stored.
ModeRecord g_nether(0, &Tuning::XScoreMultiplierNether, nullptr);
// Element 0 is level 1, since level 0 has its own record shared by both tables.
ModeRecord g_normal[kModeLevelCount - 1] = {
    {1, &Tuning::XScoreMultiplierHyper, "Effects/Modes/Hyper.qzefx"},
    {2, &Tuning::XScoreMultiplierMega, "Effects/Modes/Mega.qzefx"},
    {3, &Tuning::XScoreMultiplierSuper, "Effects/Modes/Super.qzefx"},
    {4, &Tuning::XScoreMultiplierUltra, "Effects/Modes/Ultra.qzefx"},
    {5, &Tuning::XScoreMultiplierExtra, "Effects/Modes/Extra.qzefx"},
};
ModeRecord g_techno[kModeLevelCount - 1] = {
    {1, &Tuning::XScoreMultiplierHyper, "Effects/Modes/HyperTechno.qzefx"},
    {2, &Tuning::XScoreMultiplierMega, "Effects/Modes/MegaTechno.qzefx"},
    {3, &Tuning::XScoreMultiplierSuper, "Effects/Modes/SuperTechno.qzefx"},
    {4, &Tuning::XScoreMultiplierUltra, "Effects/Modes/UltraTechno.qzefx"},
    {5, &Tuning::XScoreMultiplierExtra, "Effects/Modes/ExtraTechno.qzefx"},
};

using ModeRecordTable = ModeRecord* [kModeLevelCount];
// Here the index is the level itself, so the order must match the levels in the records.
const ModeRecordTable kNormalTable = {&g_nether, &g_normal[0], &g_normal[1], &g_normal[2], &g_normal[3], &g_normal[4]};
const ModeRecordTable kTechnoTable = {&g_nether, &g_techno[0], &g_techno[1], &g_techno[2], &g_techno[3], &g_techno[4]};

PlayerMode* g_modes[kPlayerCount] = {};

template <typename Action>
void ForEachRecord(Action action) {
    // Visited once although both tables point to it, so its effect gets one Bind and one Release
    // like the others.
    action(g_nether);
    for (ModeRecord& record : g_normal) action(record);
    for (ModeRecord& record : g_techno) action(record);
}

void DeleteModes() {
    for (PlayerMode*& mode : g_modes) {
        delete mode;
        mode = nullptr;
    }
}

}  // namespace

ModeRecord::ModeRecord(uint32_t level, const int32_t* multiplier, const char* effectsFile)
    : m_level(level), m_multiplier(multiplier), m_effects(effectsFile) {
    (void)m_reserved;
}

ModeRecord* PlayerMode::GetRecordForLevel(uint32_t modeLevel) const {
    // The level is unsigned, so this one comparison guards the table index; a level of 7 gives the
    // record of kStartModeLevel.
    const ModeRecordTable& table = GetCurrentWorldIndex() == kTechnoWorld ? kTechnoTable : kNormalTable;
    return table[modeLevel < kModeLevelCount ? modeLevel : kStartModeLevel];
}

void PlayerMode::SetMode(uint32_t modeLevel, bool announce) {
    // Kept because level is overwritten before the announce test needs the previous value.
    const uint32_t old = level;
    if (old != modeLevel) GetPlayUi().ShowMode(static_cast<int>(playerIndex), modeLevel);
    // Stored before the music sync, because the music reads the levels through the player facts.
    level = modeLevel;
    SoundManager* sound = SoundManager::Instance();
    if (sound != nullptr) sound->SyncMusicLevelIfLayered();
    if (!announce || modeLevel == old || sound == nullptr) return;
    const int note = sound->GetNotePlayer().PickModeNote(playerIndex);
    if (note >= 0) sound->PlayOnBeat(note, sound->GetLevelVolume(kAnnounceVolumeKey));
}

void PlayerMode::SetModeQuiet(uint32_t modeLevel) {
    level = modeLevel;
    if (SoundManager* sound = SoundManager::Instance()) sound->SyncMusicLevelIfLayered();
}

void PlayerMode::ModeUp() {
    // Taken from the record and not from the field, so a level outside the table counts as the
    // start level: 7 steps to 2, while 4 steps to 5.
    const uint32_t from = GetRecord()->GetLevel();
    if (from >= 1 && from < kTopModeLevel) SetMode(from + 1, true);
}

// A player already at the start level gets no HUD change and no note, as SetMode finds nothing
// changed.
void PlayerMode::Reset() { SetMode(kStartModeLevel, !IsCurrentWorldRetro()); }

void CreatePlayerModesWithoutEffects() {
    DeleteModes();
    for (int p = 0; p < kPlayerCount; ++p) g_modes[p] = new PlayerMode(static_cast<uint32_t>(p));
}

void CreatePlayerModes() {
    CreatePlayerModesWithoutEffects();
    // Binds the records of both tables whatever the current world is, so a later switch of world
    // finds its effects bound.
    ForEachRecord([](ModeRecord& record) { record.GetEffect()->Bind(); });
}

void DestroyPlayerModes() {
    ForEachRecord([](ModeRecord& record) { record.GetEffect()->Release(); });
    DeleteModes();
}

PlayerMode* GetPlayerMode(int player) {
    if (player < 0 || player >= kPlayerCount) return nullptr;
    return g_modes[player];
}

namespace {

// The run records and the music read the modes as player facts.
[[maybe_unused]] const bool kModeFactsTold = [] {
    PlayerFacts& facts = EditPlayerFacts();
    facts.getModeLevel = [](int player, uint32_t* level) {
        // Asked at call time, so the facts can be registered before any mode exists; until then
        // the level is left unwritten.
        const PlayerMode* mode = GetPlayerMode(player);
        if (mode == nullptr) return false;
        *level = mode->level;
        return true;
    };
    facts.getScoreMultiplier = [](int player) {
        const PlayerMode* mode = GetPlayerMode(player);
        // Without a mode the factor is 1, which leaves a score unchanged.
        return mode != nullptr ? mode->GetRecord()->GetScoreMultiplier() : 1;
    };
    return true;
}();

}  // namespace
