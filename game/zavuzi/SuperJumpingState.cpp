/*
 * Launches the runner off a spring and follows the flight to its end. Enter turns the spring type
 * into a launch speed and gravity scale, tells the spring it was hit and sets up the blend. Update
 * places the runner from the blend while that runs and moves it normally afterwards. Next looks
 * for a rail near the apex, a bounce on the way down and a landing, and Exit undoes the gravity
 * scale.
 */
#include "game/zavuzi/SuperJumpingState.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/GoombaJumpingState.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"

SuperJumpingState::SuperJumpingState(Player* player, int springType, BeatFace* spring)
    : PlayerMoveState(player), m_springType(springType), m_spring(spring) {
    // The reference keeps the spring alive between construction and Enter.
    if (m_spring != nullptr) m_spring->AddReference();
}

// Covers a state deleted without being entered; after Enter the pointer is already null and this
// does nothing.
SuperJumpingState::~SuperJumpingState() { ReleaseSpring(); }

void SuperJumpingState::ReleaseSpring() {
    if (m_spring != nullptr) m_spring->DropReference();
    m_spring = nullptr;
}

bool SuperJumpingState::Enter() {
    Player& player = *m_player;
    float launchY = 0.0f;
    float scale = 0.0f;
    switch (m_springType) {
        case 1:
            launchY = Tuning::PlayerSuperJumpLowVelocityY;
            scale = Tuning::GravitySuperJumpLow;
            break;
        case 2:
            launchY = Tuning::PlayerSuperJumpHighVelocityY;
            scale = Tuning::GravitySuperJumpHigh;
            break;
        case 3:
            launchY = Tuning::PlayerSuperJumpLongVelocityY;
            scale = Tuning::GravitySuperJumpLong;
            break;
        // Other types keep a launch speed and gravity scale of 0, which gives a blend of no
        // length.
        default:
            break;
    }
    if (m_springType >= 1 && m_springType <= 3) {
        // Relies on the three super jump move states being consecutive in the order low, high,
        // long: type 3 gives kMoveSuperJumpLow + 2.
        player.SetMoveState(kMoveSuperJumpLow + m_springType - 1);
        RumbleSlot(player.GetIndex(), Tuning::RumbleSmallMagnitude, Tuning::RumbleSmallDuration);
    }
    const b2Vec2 launch(player.GetVelocity().x, launchY);
    player.SetVelocity(launch.x, launch.y);
    player.SetGravityScale(scale);
    player.UpdateAnimation();
    // Without a spring the target is the runner's own position, so both arcs of the blend
    // coincide.
    b2Vec2 target = player.GetPosition2D();
    if (m_spring != nullptr) {
        m_spring->Succeed(player.GetIndex());
        const Vector4 at = m_spring->GetPosition();
        target.Set(at.x, at.y);
    }
    m_blend.Init(m_player, target, launch, scale);
    ReleaseSpring();
    return true;
}

void SuperJumpingState::Update(float dt) {
    Player& player = *m_player;
    // Runs in both phases, so that the vertical speed Next tests stays current while the blend
    // sets the position.
    player.ApplyAcceleration(dt);
    if (m_blend.IsRunning()) {
        const b2Vec2 point = m_blend.Step(dt);
        player.SetPosition2D(point.x, point.y);
    } else {
        player.Move(dt);
    }
}

StateMachineState* SuperJumpingState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) return interrupt;
    Player& player = *m_player;
    const float vy = player.GetVelocity().y;
    if (!player.IsGrounded()) {
        // Rails are looked for only around the apex, at less than 1 unit per second up or down,
        // with a cast straight up from the runner.
        if (std::fabs(vy) < 1.0f && !player.HasRailContact()) {
            const b2Vec2 p = player.GetPosition2D();
            RailProbe probe(m_player);
            if (CastProbe(&probe, p, b2Vec2(p.x, p.y + Tuning::RailAttachDistAbovePos)) && probe.HasHit()) {
                return new RailHangingState(m_player);
            }
        }
        // A bounce counts only once the runner has stopped rising.
        if (vy <= 0.0f && player.GetBounceType() != 0) {
            return new GoombaJumpingState(m_player, player.GetBounceType(), player.GetBounceInstance());
        }
        return nullptr;
    }
    // On the ground a jump request comes before the choice between running and rail running.
    if (HasJumpRequest(player)) return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    if (!player.HasRailContact()) return new RunningState(m_player);
    return new RailRunningState(m_player);
}

void SuperJumpingState::Exit() {
    m_player->SetGravityScale(1.0f);
    m_player->springType = 0;
    m_player->springInstance = nullptr;
}
