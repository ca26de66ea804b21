#pragma once
// Until the bosses' own behaviour is built, each world's boss records the
// operations the challenge and the beats call, in order, so that their callers
// can be tested.

#include "game/bosses/LevelBoss.h"

#include "engine/core/DynArray.h"

class StandInBoss : public LevelBoss {
public:
    explicit StandInBoss(int worldIndex) : LevelBoss(worldIndex) {}

    void Setup() override { Record("Setup"); }
    void Abort() override { Record("Abort"); }
    void Reset() override;
    void Finish() override { Record("Finish"); }
    void Update(float dt) override;
    void Render(SceneNode* node) override;
    void SaveCheckpoint() override;
    void RestoreCheckpoint() override { Record("RestoreCheckpoint"); }
    void ClearCheckpoint() override;
    bool HasCheckpoint() const override { return m_hasCheckpoint; }
    void PauseSound() override { Record("PauseSound"); }
    void ResumeSound() override { Record("ResumeSound"); }

    // The operations called so far, oldest first (static names).
    const DynArray<const char*>& GetCalls() const { return m_calls; }
    void ClearCalls() { m_calls.Clear(); }
    int GetUpdateCount() const { return m_updateCount; }

protected:
    void Record(const char* call) { m_calls.Append(call); }

private:
    DynArray<const char*> m_calls;
    bool m_hasCheckpoint = false;
    int m_updateCount = 0;
};
