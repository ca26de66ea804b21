#pragma once
// The bonk: the runner stops (or falls) for a beat with the bonk effect,
// sound and rumble, then is carried back through the background to its
// checkpoint or the level start, asks the level to restart there and hands
// over on a bar boundary: id 22 during the pause, 3 during the carry.

#include <box2d/b2_math.h>

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/BonkTiming.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BonkPauseState : public PlayerMoveState {
public:
    // player not owned; the bonk point is where it is now, the respawn point
    // its checkpoint when it has one, else its start position.
    explicit BonkPauseState(Player* player);

    bool Enter() override;
    void Update(float dt) override;
    // A new StartingState when the carry is over, a RunningState in a boss level.
    StateMachineState* Next() override;
    // The respawn: popups cleared, the player reset at the respawn point, the hit cleared.
    void Exit() override;

    b2Vec2 GetBonkPoint() const { return m_bonkPoint; }
    b2Vec2 GetRespawnPoint() const { return m_respawnPoint; }
    const CountdownTimer& GetPauseTimer() const { return m_pauseTimer; }
    const CountdownTimer& GetTransportTimer() const { return m_transportTimer; }
    BonkEase GetEase() const { return m_ease; }
    bool IsKeepMoving() const { return m_keepMoving; }
    bool IsFalling() const { return m_falling; }
    bool IsRestartIssued() const { return m_restartIssued; }

private:
    void StartBonkEffect();

    b2Vec2 m_bonkPoint = b2Vec2(0.0f, 0.0f);
    b2Vec2 m_respawnPoint = b2Vec2(0.0f, 0.0f);
    CountdownTimer m_transportTimer;
    CountdownTimer m_pauseTimer;
    BonkEase m_ease = {0.0f, 0.0f};
    bool m_keepMoving = false;
    bool m_falling = false;
    bool m_restartIssued = false;
};
