/*
 * Forwards each outside call of the players manager to the runner, beat, physics, camera or boss
 * code that does the work. Callers go through GetPlayersManagerCalls, which picks an installed
 * replacement or else the built-in object, so a derived class can override single calls and
 * inherit the rest. Most methods look the runner up by slot and pass the arguments straight on.
 * Where a world, manager, camera, mode or clock may be absent, the call is skipped silently.
 */
#include "game/zavuzi/PlayersManagerCalls.h"

#include "game/bosses/LevelBossUpdate.h"
#include "game/save/RunRecord.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/RunnerBeats.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

PlayersManagerCalls g_gameCalls;
// Null means g_gameCalls is in use.
PlayersManagerCalls* g_calls = nullptr;

// The index goes through unchecked, so callers must keep it within 0..3.
Player& Runner(int player) { return GetPlayerObject(player); }

}  // namespace

void PlayersManagerCalls::ReachBeatBodies() { GetRunnerBeats().ReachBodies(); }

void PlayersManagerCalls::BeginStep(int player) { Runner(player).BeginStep(); }

// Without a physics world, nothing is stepped and the caller is not told.
void PlayersManagerCalls::StepPhysics(float dt) {
    if (PhysicsWorld* world = GetPhysicsWorld()) world->Step(dt);
}

void PlayersManagerCalls::ProbeAfterStep(int player) { Runner(player).ProbeAfterStep(); }

void PlayersManagerCalls::DispatchBeatContacts() { GetRunnerBeats().DispatchContacts(); }

void PlayersManagerCalls::UpdateBeatManager(int player, float dt) {
    if (BeatManager* manager = Runner(player).GetBeatManager()) GetRunnerBeats().UpdateManager(manager, dt);
}

void PlayersManagerCalls::UpdateStates(int player, float dt) { Runner(player).UpdateStates(dt); }

void PlayersManagerCalls::UpdateCamera(int player, float dt) {
    if (GameCamera* camera = Runner(player).GetCamera()) camera->Update(dt);
}

bool PlayersManagerCalls::IsRunOver(int player) { return Runner(player).runOver; }

void PlayersManagerCalls::UpdateBoss(float dt) { UpdateLevelBoss(dt); }

void PlayersManagerCalls::LoadCharacter(int player) { Runner(player).LoadCharacter(); }

void PlayersManagerCalls::ResetPlayer(int player, float x, float y, int kind) { Runner(player).Reset(x, y, kind); }

void PlayersManagerCalls::ResetMode(int player) {
    if (PlayerMode* mode = Runner(player).GetMode()) mode->Reset();
}

void PlayersManagerCalls::ResetCameraShake(int player) {
    if (GameCamera* camera = GetPlayerCamera(player)) camera->ResetShake();
}

void PlayersManagerCalls::ForgetBodies(int player) { Runner(player).ForgetBodies(); }

void PlayersManagerCalls::SetCharacterResource(int player, const char* name) {
    Runner(player).SetCharacterResource(name);
}

void PlayersManagerCalls::ReleaseCharacter(int player) { Runner(player).ReleaseCharacter(); }

void PlayersManagerCalls::ReleaseCharacterResource(int player) { Runner(player).ReleaseCharacterResource(); }

// The leading :: is needed: the member hides the free function of the same name, and without it
// the method would call itself without end.
void PlayersManagerCalls::LoadCharacterList() { ::LoadCharacterList(); }

void PlayersManagerCalls::UnloadCharacterList() { ::UnloadCharacterList(); }

void PlayersManagerCalls::LinkPlayer(int player) {
    Runner(player).SetLinks(GetRunnerBeats().GetManager(player), GetPlayerCamera(player), GetRunRecord(player),
                            GetPlayerMode(player));
}

// With no game clock the listener is dropped, not kept for later, so the clock has to exist first.
void PlayersManagerCalls::AddBeatListener(BeatListener* listener) {
    if (BeatClock* clock = GetGameBeatClock()) clock->AddBeatListener(listener);
}

void PlayersManagerCalls::RemoveBeatListener(BeatListener* listener) {
    if (BeatClock* clock = GetGameBeatClock()) clock->RemoveBeatListener(listener);
}

void PlayersManagerCalls::UnregisterCharacterAnimType() { CharacterAnimResource::UnregisterType(); }

// Only the pointer is stored: the object must outlive its use here, or null must be set before it
// is destroyed.
void SetPlayersManagerCalls(PlayersManagerCalls* calls) { g_calls = calls; }

PlayersManagerCalls& GetPlayersManagerCalls() { return g_calls != nullptr ? *g_calls : g_gameCalls; }
