/*
 * Sorts each touching pair by which side is the player and what the other side is, then records it
 * or sets flags on the player. Beats are appended to the contact list and, while unresolved, also
 * get an immediate reaction through TouchBeat. Rails and tile sides count just for the hit box and
 * leave no record. The flags are read elsewhere; here they also act as a gate, since a player
 * already hit gets no further beat reaction.
 */
#include "game/zavuzi/GameContactListener.h"

#include <box2d/box2d.h>

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsUserData.h"

namespace {

bool IsPlayerKind(const PhysicsUserData* data) {
    return data != nullptr && (data->kind == kPhysicsPlayerHitBox || data->kind == kPhysicsPlayerBody);
}

bool IsKicking(const PhysicsPlayer* player) {
    int act = player->GetActState();
    return act == kActStateKicking || act == kActStateSlideKicking;
}

// A hit box running into a tile side: the normal, turned to point from the
// tile to the player whichever fixture Box2D made A, leads backwards, and the
// touch lies off the feet.
bool IsWallTouch(b2Contact* contact, bool playerIsA, const PhysicsPlayer* player) {
    const b2Manifold* manifold = contact->GetManifold();
    // Guards the division below, and without points there is no touch height to judge.
    if (manifold->pointCount <= 0) return false;
    b2WorldManifold worldManifold;
    contact->GetWorldManifold(&worldManifold);
    b2Vec2 normal = playerIsA ? -worldManifold.normal : worldManifold.normal;
    float meanY = 0.0f;
    for (int i = 0; i < manifold->pointCount; ++i) meanY += worldManifold.points[i].y;
    meanY /= static_cast<float>(manifold->pointCount);
    // With the feet at y 2, a touch at mean y 2.5 with normal x -1 is a wall; one at 2.05 is taken
    // as floor contact and ignored.
    return normal.x <= -0.1f && std::fabs(meanY - player->GetPosition2D().y) > 0.1f;
}

}  // namespace

void GameContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    const PhysicsUserData* a = GetPhysicsUserData(contact->GetFixtureA());
    const PhysicsUserData* b = GetPhysicsUserData(contact->GetFixtureB());
    // When B is not a player, A is only assumed to be one; the check below drops the pair if it is
    // not. With players on both sides, B is the subject.
    bool playerIsA = !IsPlayerKind(b);
    const PhysicsUserData* subject = playerIsA ? a : b;
    const PhysicsUserData* other = playerIsA ? b : a;
    if (!IsPlayerKind(subject)) return;

    PhysicsPlayer* player = static_cast<PhysicsPlayer*>(subject->object);
    // A fixture without user data gets a kind meant to match no case, so its contact is just
    // disabled.
    uint32_t otherKind = other != nullptr ? other->kind : ~0u;
    if (otherKind == kPhysicsBeat) {
        BeatFace* instance = static_cast<BeatFace*>(other->object);
        ContactRecord record;
        record.instance = instance;
        record.player = player;
        if (subject->kind == kPhysicsPlayerBody) {
            record.code = kContactCodeBody;
        } else {
            // Kicking is told apart for the hit box alone; a body touch keeps its own code even
            // during a kick.
            record.code = IsKicking(player) ? kContactCodeKick : kContactCodeOther;
        }
        m_contacts->Append(record);
        // The record is written for a resolved beat too; only the reaction is withheld.
        if (!instance->IsDone()) TouchBeat(player, instance);
    } else if (subject->kind == kPhysicsPlayerHitBox && otherKind == kPhysicsRail) {
        player->SetRailContact(other->object);
        player->SetGrounded(false);
    } else if (subject->kind == kPhysicsPlayerHitBox && otherKind == kPhysicsLevelTile) {
        if (IsWallTouch(contact, playerIsA, player)) {
            player->SetHit(true);
            player->SetBonkFlag(kBonkProbe);
        }
    }
    // Box2D enables a contact again at each step, so this has to be repeated in every PreSolve.
    contact->SetEnabled(false);
}

void TouchBeat(PhysicsPlayer* player, BeatFace* instance) {
    // The first hit wins: later touches cannot turn it into a bounce or a fan lift.
    if (player->IsRespawnIssued() || player->IsHit()) return;
    int type = instance->GetType();
    float py = player->GetPosition2D().y;
    float by = instance->GetPosition().y;
    float bounds[4];
    instance->GetBounds(bounds);
    float top = by + bounds[3];
    switch (type) {
        case kBeatType27:
        case kBeatType28:
            // If the tuned value were 0.5 and the top at 3, feet at 2.6 would bounce and feet at
            // 2.4 would be hit.
            if (top - Tuning::BeatsGoombaForgiveness < py) {
                player->SetBounce(type == kBeatType27 ? 1 : 2, instance);
                return;
            }
            break;
        case kBeatType35:
        case kBeatType36:
        case kBeatType37:
            player->SetFan(py - by, type, instance);
            return;
        case kBeatType62:
            // Here the allowance is fixed and the test strict: with the top at 3, feet at 2.1
            // bounce, feet at exactly 2 do not.
            if (top - 1.0f < py) {
                player->SetBounce(1, instance);
                return;
            }
            break;
        default:
            return;
    }
    // Reached just by a bounce type whose top was too far above the feet; fans and other types
    // have returned.
    player->SetHit(true);
    player->SetBonkFlag(kBonkFall);
}
