#pragma once
// The demo boss level of world 0 and what its boss needs:
// "Gameplay/Level1/1-20.challenge" with its scene "Models/Level1/1-20.qzscn"
// (a short run with a checkpoint, shots, fireballs and a strike-target pad
// for the three strikes), the boss beats of "Gameplay/Beats/level1.beatlib"
// with their part scenes, the villain "Models/Characters/Boss1.charanim"
// (sets 100 to 113) and its plane "Models/Characters/Boss1Plane.charanim"
// (sets 114 to 127, and 13 for a body set of none), and
// "Effects/Beats/level1.qzefx" with "bossShoot", "bossCharge" and
// "FireballTrail".

#include <cstdint>
#include <string>

#include "authoring/BeatLibraryWriter.h"
#include "authoring/ChallengeWriter.h"
#include "authoring/CharacterAnimWriter.h"
#include "authoring/EffectsFileWriter.h"

// The flat colours of the villain and its plane (0xAABBGGRR).
constexpr uint32_t kDemoSkyBossColor = 0xFFE030E0u;   // magenta
constexpr uint32_t kDemoSkyPlaneColor = 0xFF40D030u;  // green

ChallengeDef DemoSkyBossLevel();
// The boss beats, appended to the world's library.
void AddDemoSkyBossBeats(BeatLibraryDef* library);
// plane false: the villain; true: its plane.
CharanimFileDef DemoSkyBossAnim(bool plane);
EffectsFileDef DemoSkyBossEffects();
// Writes the files above but the beat library below outDir; false with a reason in *error.
bool WriteDemoSkyBoss(const std::string& outDir, std::string* error);
