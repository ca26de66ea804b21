#pragma once
// The levels of worlds 0 to 4 beside the demo level (1-1) and the Sky boss's
// (1-20), so that every level the level map opens has its files:
//   world 0, levels 1 to 18: short levels generated on world 0's tiles and
//     beats, "Gameplay/Level1/1-2.challenge" to "1-19.challenge";
//   worlds 1 to 4 (level folders 2, 3, 5 and 4): level 0 "<f>-1" on the
//     world's own beat library "Gameplay/Beats/level<f>.beatlib" and music
//     "Music/level<f>.mus", the boss level "<f>-20" (a long run the boss
//     fights on, with the templates the boss spawns in the library), and
//     every other level that world's level 0 under its own name.
// Each level has its scene "Models/Level<f>/<f>-<n>.qzscn" (the demo level's
// scenery under the level's name); world 4 has its background
// "Models/Level4/techno_bg.qzscn". Each end but the boss level's opens the
// level that follows it in DemoLevelOrder, so that playing on opens them all.

#include <string>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "authoring/ChallengeWriter.h"
#include "authoring/MusicFileWriter.h"

constexpr int kDemoWorldCount = 5;
constexpr int kDemoWorldLevels = 20;

// The %d of the world's "Gameplay/Level%d" and "Models/Level%d" folders.
int DemoLevelFolder(int world);
// The world's levels in the order their ends open them: breadth first along
// the level map's links from level 0, the boss level last. Each level lies
// next to one before it, so the map can reach it once it is open.
std::vector<int> DemoLevelOrder(int world);
// The level the end of that level opens; -1 for the last (the boss level,
// whose completion opens the next world instead).
int DemoLevelExit(int world, int level);

// A short level of three to five ground tiles on the beats "Gold" and
// "Obstacle", with rails on some tiles and a checkpoint; variant picks the
// layout (variants 0 to 17 differ). Its end opens exitLevel of the world
// played (none when -1).
ChallengeDef DemoShortLevel(int variant, int exitLevel);
// World 1 to 4's level 0, on the world's music.
ChallengeDef DemoWorldFirstLevel(int world);
// World 1 to 4's boss level: ground from x -16 to 576, a checkpoint, coins,
// the end at 540.
ChallengeDef DemoWorldBossLevel(int world);
// World 1 to 4's beat library: "Gold", "Obstacle", what the world's boss
// spawns by name (world 1: "Boss2IntroBarrel", type 69) and world 4's own
// end of a level ("OXCannon", "OXCannonBase", "OXTarget", "OXBalloon").
BeatLibraryDef DemoWorldBeats(int world);
// World 1 to 4's music: the demo music under "level<f>", its chords in
// another order.
MusicFileDef DemoWorldMusic(int world);
// "Music/level<f>", the music name the world's levels give.
std::string DemoWorldMusicName(int world);

// Writes every file above below outDir; false with a reason in *error.
bool WriteDemoWorldLevels(const std::string& outDir, std::string* error);
