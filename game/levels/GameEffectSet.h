#pragma once
// An effects file with nine effects the game asks for by role, looked up by
// name once, on first use after Bind. Every mode record holds one with its
// own file, so the same event looks different at each mode level. In the
// retro worlds (5 and 6) a set gives no effects at all. Main thread only.

#include <cstdint>

class EffectInstance;
class EffectsResource;

// The effect roles and their names in the file.
enum GameEffectId : uint32_t {
    kGameEffectTrail = 0,              // "Trail"
    kGameEffectCollect = 1,            // "Collect"
    kGameEffectModeUp = 2,             // "ModeUp"
    kGameEffectChallengeStart = 3,     // "ChallengeStart"
    kGameEffectChallengeComplete = 4,  // "ChallengeComplete"
    kGameEffectBonk = 5,               // "Bonk"
    kGameEffectBlockImpact = 6,        // "BlockImpact"
    kGameEffectRunDustCloud = 7,       // "RunDustCloud"
    kGameEffectRailDustCloud = 8,      // "RailDustCloud"
    kGameEffectCount = 9,
};

class GameEffectSet {
public:
    // fileName (may be null for a set without effects) is kept, not copied.
    explicit GameEffectSet(const char* fileName);

    // Asks for the effects file without waiting for it (nothing without a
    // name). Destruction does not release: call Release before the resource
    // manager shuts down.
    void Bind();
    // Drops the file; the names are looked up again after the next Bind.
    void Release();

    // A new instance of the role's effect, emitting from the start and owned
    // by the caller; null when the file lacks it, without a file, for an id
    // of 9 or more, or in a retro world. The first call waits for the file.
    EffectInstance* GetEmitter(uint32_t id);
    // The same for an effect index of the file; null for a negative index.
    // Fatal as EffectsResource::CreateInstance for an index past its effects.
    EffectInstance* CreateEffect(int effectIndex);
    // The index of the effect of exactly that name in the file, or -1 (also
    // without a file).
    int FindEffect(const char* name);

    const char* GetFileName() const { return m_fileName; }

private:
    // Waits for the file, then looks up the nine names; once per Bind.
    void ResolveNames();

    const char* m_fileName;
    EffectsResource* m_resource = nullptr;  // one reference, or null
    int32_t m_effectIndices[kGameEffectCount];
    uint8_t m_resolved = 0;
};
