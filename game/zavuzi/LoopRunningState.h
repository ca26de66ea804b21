#pragma once
// The run around a loop beat until the bar boundary reached at entry. The
// two rated kinds turn the player's input into points: a circle (1) by the
// stick pushed outwards and the loop button, a square (2) by the corner
// buttons on the beat. Kinds 3 and 4 play like them unrated. At the end the
// HUD shows the rating and the points go to the run record.

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/LoopScoring.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatFace;
class Material;
class SoundCue;

class LoopRunningState : public PlayerMoveState {
public:
    // player not owned; takes a reference on loop (may be null: the state
    // then only falls through), released at Exit or destruction.
    LoopRunningState(Player* player, BeatFace* loop, int loopType);
    ~LoopRunningState() override;

    bool Enter() override;
    void Update(float dt) override;
    // A new running state when the loop's time is up or there is no loop.
    StateMachineState* Next() override;
    // The HUD bonus, the loop finished, the player's loop cleared, the points paid.
    void Exit() override;

    float GetPoints() const { return m_score.points; }
    int GetRating() const { return m_score.rating; }
    int GetPresses() const { return m_score.presses; }
    const CountdownTimer& GetTimer() const { return m_timer; }

private:
    void CircleStep(float progress);
    void SquareStep(float progress);
    void ReleaseLoop();

    CountdownTimer m_timer;
    bool m_noLoop = false;
    int m_loopType;
    CircleLoopScore m_score;
    BeatFace* m_loop;
    SoundCue* m_loopCue = nullptr;
    SoundCue* m_cornerCues[5] = {};
    int32_t m_cornerSounds[5] = {};
    Material* m_buttonIcon = nullptr;
    bool m_cornerHit[4] = {false, false, false, false};
};
