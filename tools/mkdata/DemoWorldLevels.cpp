/*
 * Generates the challenge and scene files for the levels of five worlds, with a beat library and
 * music for worlds 1 to 4. WriteDemoWorldLevels makes the shared folders and walks the worlds;
 * WriteWorldLevelFiles asks WorldLevel for each level's content and writes it beside a renamed
 * copy of one shared scenery. The levels are chained by DemoLevelOrder, a walk over the level
 * map's links, from which DemoLevelExit picks the level that each end opens. A failed write ends
 * the whole run and leaves the earlier files in place.
 */
#include "tools/mkdata/DemoWorldLevels.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

#include "authoring/SceneFileWriter.h"
#include "game/levels/LevelTable.h"
#include "tools/mkdata/DemoLevelMusic.h"
#include "tools/mkdata/DemoLevelScenes.h"

namespace {

// Indexed by world. The last two are swapped: world 3 uses folder 5 and world 4 uses folder 4, so
// a world number must go through DemoLevelFolder before it enters a path.
constexpr int kFolders[kDemoWorldCount] = {1, 2, 3, 5, 4};
constexpr int kBossLevel = kDemoWorldLevels - 1;

const char kEffects[] = "Effects/demo.qzefx";
const char kBlock[] = "Scenes/Beats/block.qzscn";
const char kGold[] = "Scenes/Beats/gold.qzscn";
const char kNone[] = "none.yet";

ChallengeObjectDef Coin(int32_t x, int32_t y) {
    ChallengeObjectDef coin = ChallengeObjectAt("Gold", x, y);
    coin.params = GoldParams(0);
    return coin;
}

// Gives the record the same scene in its first three lists and the "Burst" effect in the middle
// slot. Callers that need other effects replace effectNames before they push the record.
BeatLibraryRecordDef Beat(const char* name, int32_t type, float width, float height, const char* scene) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    record.sceneLists = {scene, scene, scene, kNone};
    record.effectNames = {"", "Burst", ""};
    return record;
}

// The folder comes from the world, and the level counts from 1: world 3, level 19 gives "5-20".
std::string LevelName(int world, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%d-%d", DemoLevelFolder(world), level + 1);
    return name;
}

bool MakeDirectory(const std::string& dir, std::string* error) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (!created) return true;
    *error = "cannot create " + dir;
    return false;
}

// What a level of the world other than the demo level and the Sky boss's is.
ChallengeDef WorldLevel(int world, int level) {
    // The level number serves as the variant, so levels 1 to 18 each get a layout of their own.
    if (world == 0) return DemoShortLevel(level, DemoLevelExit(world, level));
    if (level == kBossLevel) return DemoWorldBossLevel(world);
    // Levels 0 to 18 of a world share this one layout; only the exit set below differs.
    ChallengeDef def = DemoWorldFirstLevel(world);
    // The copy's end opens the level after it, not the one after level 0.
    for (ChallengeObjectDef& object : def.objects)
        if (object.name == "LevelEnd") object.params = EndSequenceParams(0, DemoLevelExit(world, level) + 1, 0);
    return def;
}

// scenery: the demo level's scene, renamed for each level.
bool WriteWorldLevelFiles(const std::string& outDir, int world, SceneFileDef& scenery, std::string* error) {
    const std::string folder = std::to_string(DemoLevelFolder(world));
    const std::string levels = outDir + "/Gameplay/Level" + folder;
    const std::string scenes = outDir + "/Models/Level" + folder;
    if (!MakeDirectory(levels, error) || !MakeDirectory(scenes, error)) return false;
    for (int level = 0; level < kDemoWorldLevels; ++level) {
        // World 0 still passes through here for levels 1 to 18.
        if (world == 0 && (level == 0 || level == kBossLevel)) continue;  // their own writers'
        const std::string name = LevelName(world, level);
        // The scenery is shared by all levels and worlds, so the name must be set before each
        // write, or the scene would carry the previous level's name.
        scenery.nodes[0].name = "level" + name;
        if (!WriteChallengeFile(levels + "/" + name + ".challenge", WorldLevel(world, level), error) ||
            !WriteSceneFile(scenes + "/" + name + ".qzscn", scenery, error))
            return false;
    }
    // World 0 gets no library or music from here.
    if (world == 0) return true;
    const std::string library = "/Gameplay/Beats/level" + folder + ".beatlib";
    return WriteBeatLibraryFile(outDir + library, DemoWorldBeats(world), error) &&
           WriteMusicFile(outDir + "/" + DemoWorldMusicName(world) + ".mus", DemoWorldMusic(world), error);
}

}  // namespace

// A world outside 0 to 4 gives 0 instead of reading past the table.
int DemoLevelFolder(int world) { return world >= 0 && world < kDemoWorldCount ? kFolders[world] : 0; }

// A queue makes the walk breadth first, and links are taken up, down, left, right. If level 0
// links up to 3 and right to 1, the order starts 0, 3, 1. A level that no link reaches is left out
// of the result.
std::vector<int> DemoLevelOrder(int world) {
    std::vector<int> order = {0};
    std::vector<bool> seen(kDemoWorldLevels, false);
    // The boss level is marked as seen from the start, so the walk neither lists it early nor
    // follows its links; it is appended at the end.
    seen[0] = seen[kBossLevel] = true;
    std::deque<int> queue = {0};
    while (!queue.empty()) {
        const LevelInfo& info = GetLevelInfo(world, queue.front());
        queue.pop_front();
        for (int next : {info.up, info.down, info.left, info.right}) {
            // Links outside 0 to 19 are skipped before seen is indexed.
            if (next < 0 || next >= kDemoWorldLevels || seen[next]) continue;
            seen[next] = true;
            order.push_back(next);
            queue.push_back(next);
        }
    }
    order.push_back(kBossLevel);
    return order;
}

int DemoLevelExit(int world, int level) {
    const std::vector<int> order = DemoLevelOrder(world);
    auto at = std::find(order.begin(), order.end(), level);
    // The first test must come first, since at + 1 is not valid on end(). A level missing from the
    // order and the last level both give -1.
    return at == order.end() || at + 1 == order.end() ? -1 : *(at + 1);
}

// Variant must not be negative, as the remainders set counts and positions. Variant 4 gives 4
// segments, last 64, the checkpoint in segment 2 and 3 coins a run. Segments follow variant % 3
// and coins variant / 3, so the layouts repeat after 18 variants.
ChallengeDef DemoShortLevel(int variant, int exitLevel) {
    ChallengeDef level;
    const int32_t segments = 3 + variant % 3;
    const int32_t last = 16 * segments;
    // The ground starts a tile before the start marker, as the demo level's.
    for (int32_t x = -16; x <= last; x += 16) level.tiles.push_back(ChallengeTileDef{1, x, 0, false});
    level.objects.push_back(ChallengeObjectAt("LevelStart", 2, 0));
    const int32_t checkpointSegment = (segments + 1) / 2;
    const int32_t coins = 2 + (variant / 3) % 6;
    for (int32_t s = 1; s <= segments; ++s) {
        const int32_t base = 16 * s;
        // A run of coins up to each obstacle; the segment after the
        // checkpoint leaves it out, as the gate stands there.
        if (s != checkpointSegment + 1)
            for (int32_t k = 0; k < coins; ++k) level.objects.push_back(Coin(base - 4 - k, 1));
        // The obstacle moves 0, 2 or 4 past the segment's start. With variant 4, segment 1 has it
        // at 16 + 4 = 20 and segment 2 at 32.
        level.objects.push_back(ChallengeObjectAt("Obstacle", base + 2 * ((variant + s) % 3), 0));
        // Every second segment gets a rail and a higher coin; for variant 4 these are segments 2
        // and 4, the first with its rail at 38 and coin at 42.
        if ((variant + s) % 2 == 0) {
            level.tiles.push_back(ChallengeTileDef{1, base + 6, 0, true});
            level.objects.push_back(Coin(base + 10, 4));
        }
    }
    level.objects.push_back(ChallengeObjectAt("CheckPoint", 16 * checkpointSegment + 12, 0));
    ChallengeObjectDef end = ChallengeObjectAt("LevelEnd", last + 14, 0);
    // The exit is passed one higher than its index, so level 4 goes in as 5. Without an exit the
    // end keeps the parameters it was made with.
    if (exitLevel >= 0) end.params = EndSequenceParams(0, exitLevel + 1, 0);
    level.objects.push_back(end);
    return level;
}

ChallengeDef DemoWorldFirstLevel(int world) {
    // World 1 takes variant 2, with five segments, and world 2 takes variant 3, with three.
    ChallengeDef level = DemoShortLevel(world + 1, DemoLevelExit(world, 0));
    level.musicName = DemoWorldMusicName(world);
    return level;
}

ChallengeDef DemoWorldBossLevel(int world) {
    ChallengeDef level;
    level.musicName = DemoWorldMusicName(world);
    for (int32_t x = -16; x <= 560; x += 16) level.tiles.push_back(ChallengeTileDef{1, x, 0, false});
    level.objects.push_back(ChallengeObjectAt("LevelStart", 2, 0));
    for (int32_t x = 120; x <= 480; x += 60) level.objects.push_back(Coin(x, 1));
    level.objects.push_back(ChallengeObjectAt("CheckPoint", 260, 0));
    // The end gets no exit parameters, in line with the -1 that DemoLevelExit gives for this
    // level.
    level.objects.push_back(ChallengeObjectAt("LevelEnd", 540, 0));
    return level;
}

BeatLibraryDef DemoWorldBeats(int world) {
    BeatLibraryDef library;
    library.effectsName = kEffects;
    BeatLibraryRecordDef gold = Beat("Gold", 18, 0.5f, 0.5f, kGold);
    gold.effectNames = {"Smoke", "Burst", ""};
    library.records.push_back(gold);
    library.records.push_back(Beat("Obstacle", 21, 1.0f, 1.0f, kBlock));
    if (world == 1) {
        // Thrown up from the boss's launch point; falls back into the water.
        BeatLibraryRecordDef barrel = Beat("Boss2IntroBarrel", 69, 1.0f, 1.0f, kBlock);
        barrel.approachVelocity = {4.0f, 10.0f};
        // Moves the burst from the middle slot, where Beat puts it, to the last one.
        barrel.effectNames = {"Smoke", "", "Burst"};
        library.records.push_back(barrel);
    }
    if (world == 4) {
        // The end of a level of this world shoots the runner from its own cannon.
        library.records.push_back(Beat("OXCannon", 58, 2.0f, 2.0f, kBlock));
        library.records.push_back(Beat("OXCannonBase", 31, 2.0f, 1.0f, kBlock));
        library.records.push_back(Beat("OXTarget", 59, 3.0f, 3.0f, kBlock));
        BeatLibraryRecordDef balloon = Beat("OXBalloon", 57, 1.0f, 1.0f, kGold);
        balloon.effectNames = {"Smoke", "", ""};
        library.records.push_back(balloon);
    }
    return library;
}

MusicFileDef DemoWorldMusic(int world) {
    MusicFileDef music = DemoLevelMusic();
    music.name = "level" + std::to_string(DemoLevelFolder(world));
    // Each world starts its bar of chords on another one.
    for (MusicSectionDef& section : music.sections) {
        std::vector<int32_t>& sequence = section.sequence;
        // An empty sequence must be skipped, since the remainder below would divide by zero.
        if (sequence.empty()) continue;
        // With 16 entries, world 3 shifts by 12, so entry 12 comes first and the cycle keeps its
        // order. A length that divides 4 * world leaves the sequence as it was.
        const size_t shift = (4 * static_cast<size_t>(world)) % sequence.size();
        std::rotate(sequence.begin(), sequence.begin() + static_cast<std::ptrdiff_t>(shift), sequence.end());
    }
    return music;
}

// Levels store this name and the music file's path is built from it, so the two cannot drift
// apart.
std::string DemoWorldMusicName(int world) { return "Music/level" + std::to_string(DemoLevelFolder(world)); }

bool WriteDemoWorldLevels(const std::string& outDir, std::string* error) {
    if (!MakeDirectory(outDir + "/Gameplay/Beats", error) || !MakeDirectory(outDir + "/Music", error)) return false;
    SceneFileDef scenery = DemoLevelSceneOneOne();
    for (int world = 0; world < kDemoWorldCount; ++world)
        if (!WriteWorldLevelFiles(outDir, world, scenery, error)) return false;
    // Must follow the loop: the pass for world 4 is what creates the Models/Level4 folder written
    // to here.
    SceneFileDef techno = DemoCloudBackground();
    techno.nodes[0].name = "techno_bg";
    return WriteSceneFile(outDir + "/Models/Level4/techno_bg.qzscn", techno, error);
}
