/*
 * Builds a small level, drives the runner through it in fixed steps and boils the result down to
 * text that can be compared character for character. SetUp puts a beat library on disk, loads it
 * and starts the level services; Run then replaces the previous level, feeds the script into input
 * slot 0 and logs after each step; TearDown takes the services down again. Two calls of Run can
 * only agree because it resets what they share before step 0: world, rails, random seed, beat
 * clock, cameras, popups and input. PlayReplay sits on top and judges the text, while the
 * ReplayRun queries read the change lists that Run filled.
 */
#include "tests/game/levels/play/ReplayKit.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/GameRandom.h"
#include "game/levels/LevelRails.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "game/zavuzi/TextureMaterials.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/tuning/TuningSnapshot.h"
#include "tests/game/zavuzi/LevelPhysicsTestSupport.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"

namespace {

// Simulated seconds, not measured ones: step n begins n / 60 s into the run however fast the
// machine is, so 600 steps are ten seconds of play. Changing it moves the motion in the stored
// traces.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kTempo = 160.0f;
constexpr float kBeatsPerBar = 4.0f;
constexpr char kReferenceDir[] = "/tests/game/zavuzi/reference/";

// Takes in one byte at a time, xor first and then multiply, so the order of the bytes counts. The
// product wraps at 64 bits, which is well defined for unsigned values. The result is written into
// each summary, so a change to either constant alters the trace line of the stored references.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// A file that can't be opened gives an empty string, so a missing reference shows up in PlayReplay
// as a text difference. Binary mode keeps the line ends as they were written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The loops' rating materials would need the renderer.
Material* NoMaterial(const char*) { return nullptr; }

// Fills what the fixture's records have in common. The params stay at their default; a record that
// needs its own gets them afterwards, as LevelEnd does.
BeatLibraryRecordDef Record(const char* name, int32_t type, float width, float height) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    record.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
    return record;
}

// Loads move on only while the file requests are pumped, so this loop does the pumping itself and
// returns once the resource manager is idle.
void WaitForLoads() {
    while (ResourceManager::IsLoading()) UpdateFileRequests();
}

}  // namespace

// Each entry replaces the whole mask, and the scan runs to the end of the list, so the last entry
// that qualifies wins; this is why the list must be in ascending order. With entries {10, 1} and
// {20, 0}, step 5 gives 0, step 15 gives 1 and step 20 gives 0.
uint32_t ReplayScript::HeldAt(int step) const {
    uint32_t bits = 0;
    for (const ReplayHeld& h : held)
        if (h.from <= step) bits = h.held;
    return bits;
}

// The same scan as HeldAt. The stick jumps to an entry's position at its step; nothing is blended
// between entries.
b2Vec2 ReplayScript::StickAt(int step) const {
    b2Vec2 at(0.0f, 0.0f);
    for (const ReplayStick& s : stick)
        if (s.from <= step) at.Set(s.x, s.y);
    return at;
}

// Turns two corners into the centre and half extents a box is stored as: (0, -1) to (10, 0)
// becomes centre (5, -0.5) with halves 5 and 0.5. The first corner must be the lower left one, or
// the halves come out negative.
TileDef BoxTile(float x0, float y0, float x1, float y1) {
    TileDef tile;
    tile.boxes = {TileBoxDef{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f}};
    return tile;
}

// Leaves the boxes empty, which is what makes BuildLevel look for this tile in the library's rail
// list.
TileDef RailTile(float x0, float y0, float x1, float y1) {
    TileDef tile;
    tile.rails = {StraightRail(x0, y0, x1, y1)};
    return tile;
}

std::string ReplayRun::Text() const { return summary + "\n" + trace; }

std::string ReplayRun::CameraNames() const {
    std::string names;
    for (const ReplayCameraChange& change : cameras)
        names += (names.empty() ? "" : ">") + std::string(GetCameraStateName(change.id));
    return names;
}

// The countdown runs only on entries whose id matches, because && stops before it otherwise. With
// n = 1 the first match lowers n to 0 and the second one is returned.
int ReplayRun::StepOfCamera(int id, int n) const {
    for (const ReplayCameraChange& change : cameras)
        if (change.id == id && n-- == 0) return change.step;
    return -1;
}

std::string ReplayRun::StateNames() const {
    std::string names;
    for (const ReplayStateChange& change : states) names += (names.empty() ? "" : ">") + change.name;
    return names;
}

int ReplayRun::CountState(const std::string& name) const {
    int count = 0;
    for (const ReplayStateChange& change : states) count += change.name == name ? 1 : 0;
    return count;
}

int ReplayRun::StepOfState(const std::string& name, int n) const {
    for (const ReplayStateChange& change : states)
        if (change.name == name && n-- == 0) return change.step;
    return -1;
}

// Run tells states apart by object, not by class, so a state followed by a new one of the same
// class leaves two equal names side by side. Camera changes are told apart by id and can't do
// this.
bool ReplayRun::HasStateTwiceInARow(const std::string& name) const {
    for (size_t i = 1; i < states.size(); ++i)
        if (states[i - 1].name == name && states[i].name == name) return true;
    return false;
}

// typeid on the dereferenced pointer names the object's real class, not the base. The null check
// has to come first, as typeid throws on a dereferenced null pointer.
std::string ReplayStateName(const StateMachineState* state) {
    if (state == nullptr) return "none";
    const char* mangled = typeid(*state).name();
    int status = 0;
    // With no buffer passed in, the function allocates the result, and the caller must free it
    // once it is copied. On failure the raw name is used instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    const std::string ending = "State";
    // "RunningState" is cut to "Running". The strict > keeps a class called just "State" from
    // ending up with an empty name.
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
        name.resize(name.size() - ending.size());
    return name;
}

// Run looks beats up by these names, so a renamed record must be renamed in the levels that place
// it as well.
BeatLibraryDef ReplayBeatLibrary() {
    BeatLibraryDef library;
    std::vector<BeatLibraryRecordDef>& r = library.records;
    r.push_back(Record("SpringPad", 24, 1.0f, 0.5f));
    r.push_back(Record("SpringPadHigh", 25, 1.0f, 0.5f));
    r.push_back(Record("SpringPadLong", 26, 1.0f, 0.5f));
    r.push_back(Record("Bounce", 27, 1.0f, 1.0f));
    r.push_back(Record("SuperBounce", 28, 1.0f, 1.0f));
    r.push_back(Record("FanLow", 35, 2.0f, 0.5f));
    r.push_back(Record("Fan", 36, 2.0f, 0.5f));
    r.push_back(Record("FanHigh", 37, 2.0f, 0.5f));
    r.push_back(Record("Boost", 38, 1.0f, 2.0f));
    r.push_back(Record("CircleLoop", 39, 1.0f, 2.0f));
    r.push_back(Record("SquareLoop", 40, 1.0f, 2.0f));
    r.push_back(Record("CheckPoint", 33, 1.0f, 3.0f));
    r.push_back(Record("CheckPoint_Companion", 34, 1.0f, 2.0f));
    r.push_back(Record("Obstacle", 21, 1.0f, 1.0f));
    BeatLibraryRecordDef end = Record("LevelEnd", 30, 1.0f, 4.0f);
    end.params = EndSequenceParams(0, 2, 0);
    r.push_back(end);
    r.push_back(Record("EndCannon", 58, 2.0f, 2.0f));
    r.push_back(Record("EndCannonBase", 31, 2.0f, 1.0f));
    r.push_back(Record("EndTarget", 59, 3.0f, 3.0f));
    r.push_back(Record("Balloon1", 57, 1.0f, 1.0f));
    return library;
}

ReplayTest::ReplayTest() = default;
ReplayTest::~ReplayTest() = default;

Player& ReplayTest::Runner() { return GetPlayerObject(0); }

// A failed assertion here skips the test body, but TearDown still runs. The tuning is captured
// before anything else so that the fixture's own changes to it are undone too.
void ReplayTest::SetUp() {
    m_tuning = std::make_unique<TuningSnapshot>();
    PlayerFixture::SetUp();
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildBeatLibraryFile(BeatRecords(), &bytes, &error)) << error;
    m_data.WriteFile("data/Gameplay/Beats/common.beatlib", bytes);
    // The writer is given only the folder, so the library file has to be in it by now.
    ASSERT_TRUE(WritePackageToc(m_data.Join("data"), &error)) << error;
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, m_data.Join("data").c_str(), kPathSize);
    ResourceManager::Init(config);
    RegisterBeatLibraryResourceType();
    SetTextureMaterialMaker(NoMaterial);
    CreateBeatManagers();
    // Run uses the templates it finds straight away, so the beat library must be fully loaded
    // before SetUp returns.
    WaitForLoads();
    InstallLevelPlayServices();
    CreateGameBeatClock();
    SetPlayersManagerCalls(nullptr);
    // Leaves no slot active; Run activates slot 0 when its level is ready.
    for (int i = 0; i < GetMaxPlayers(); ++i) DeactivatePlayer(i);
    // A runner made and dropped by another test may have cleared the slot.
    SetPlayer(0, &Runner());
    m_slot = GetPlayerInputSlot(0);
    for (int w = 0; w < 2; ++w)
        for (int l = 0; l < 20; ++l) SaveGame::SetIntroSeen(w, l, true);
}

void ReplayTest::TearDown() {
    GetGameBeatClock()->Stop();
    ClearLevel();
    DeactivatePlayer(0);
    // The runner lets go of its beat manager and camera before these are destroyed below.
    Runner().SetLinks(nullptr, nullptr, nullptr, nullptr);
    ClearPlayerPopups(0);
    DestroyCameras();
    GetPlayerInputSlot(0) = m_slot;
    RemoveLevelPlayServices();
    DestroyBeatManagers();
    // Loads still under way have to end while their resource type is registered and the file
    // requests are running.
    WaitForLoads();
    SetTextureMaterialMaker(nullptr);
    UnregisterBeatLibraryResourceType();
    CancelFileRequests();
    ResourceManager::Shutdown();
    PlayerFixture::TearDown();
    m_tuning.reset();
}

void ReplayTest::GiveSets(Player& player) {
    GivePlayerBox(&player, kRunnerBox);
    CharacterAnimator& animator = player.GetAnimator();
    const PhysicsRect low = {-0.25f, 0.0f, 0.25f, 1.0f};
    // The slide box is half a unit wide and one high, standing on the runner's origin, so its
    // centre lies at (0, 0.5).
    animator.AddEntryWithBox(6, "Slide", 1.0f, true, low, b2Vec2(0.0f, 0.5f));
    animator.NormaliseWeights();
    animator.Play(1, 0);
}

// The clock goes first so that what the players read from it belongs to this step. An override
// takes over both calls and must advance the clock itself.
void ReplayTest::StepRun(float dt) {
    GetGameBeatClock()->Update(dt);
    UpdatePlayers(dt);
}

// The level ends as the game ends it (the runners' states, then the beats)
// before its physics world goes: the beats' bodies are in it.
void ReplayTest::ClearLevel() {
    Challenge(GetCurrentWorldIndex(), GetCurrentLevelIndex(), nullptr).End();
    // Destroying the world frees its bodies, so the runner has to drop its pointers to them first.
    Runner().ForgetBodies();
    DestroyLevelRailList();
    DestroyPhysicsWorld();
    m_physics = nullptr;
}

// The counter runs on through the whole test, so a second run of the same level loads under a new
// name (replay1 after replay0) and can't be mistaken for the first library.
TileLibrary* ReplayTest::LoadLibrary(const ReplayLevel& level) {
    m_tileBytes.push_back(BuildTileLibraryFile(level.library));
    const std::string name = "replay" + std::to_string(m_libraries++) + ".tilelib";
    return LoadTileLibraryBytes(m_tileBytes.back(), name.c_str());
}

// As a level set-up places its tiles: each tile's rails, then its body; the
// rails get their bodies at the end.
void ReplayTest::BuildLevel(const ReplayLevel& level, TileLibrary* library) {
    // Static because the bodies are handed its address and outlive this call.
    static PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    // Library tile n is in the rail list when it has rails and no boxes.
    std::vector<const LibraryTile*> byIndex;
    // The loaded library keeps rail-only tiles in a list of their own, so a written index has to
    // be mapped. Tiles {box, rail, box} map to tile 0, rail 0 and tile 1. A tile with both boxes
    // and rails counts as a box tile.
    int inTiles = 0;
    int inRails = 0;
    for (const TileDef& def : level.library.tiles) {
        const bool railOnly = def.boxes.empty() && !def.rails.empty();
        byIndex.push_back(railOnly ? library->GetRailList()[inRails++] : library->GetTileList()[inTiles++]);
    }
    LevelRailList* rails = GetLevelRailList();
    for (const ReplayTile& placed : level.tiles) {
        ASSERT_GE(placed.tile, 0);
        ASSERT_LT(placed.tile, static_cast<int>(byIndex.size()));
        const Vector4 position(placed.x, placed.y, 0.0f, 0.0f);
        AddTileRails(rails, position, *byIndex[placed.tile]);
        CreateTileBody(*byIndex[placed.tile], position, &tileData);
    }
    for (const std::vector<b2Vec2>& points : level.rails) AddRail(rails, MakeSpline(points));
    FinishRails(rails);
}

// The order is that of a level load: the old level goes while its world still stands, then come
// the new world, rails and tiles, then the player, and last the beats and input.
ReplayRun ReplayTest::Run(const ReplayLevel& level, const ReplayScript& script) {
    Player& player = Runner();
    ClearLevel();
    m_physics = CreatePhysicsWorld();
    CreateLevelRailList();
    TileLibrary* library = LoadLibrary(level);
    BuildLevel(level, library);
    library->Release();
    // The same seed for each run, so the game draws the same random numbers again.
    SeedGameRandom(1);
    DestroyCameras();
    CreateCameras();
    ClearPlayerPopups(0);
    Hud::ClearShown();

    // Stopped and started afresh so that the beat does not carry on from where the last run left
    // it.
    GetGameBeatClock()->Stop();
    GetGameBeatClock()->SetTempo(kTempo, kBeatsPerBar);
    GetGameBeatClock()->Start();
    GetPlayersManagerCalls().LinkPlayer(0);
    ActivatePlayer(0);
    GiveSets(player);
    player.Reset(level.start.x, level.start.y, kResetLevelLoad);
    player.SetLevelEnd(level.end.x, level.end.y);
    // Read only after LinkPlayer, since the cameras were made anew above and an earlier pointer
    // would be stale.
    GameCamera* camera = player.GetCamera();
    camera->StartRunIn(&player);
    BeatManager* manager = GetBeatManager(0);
    for (const ReplayBeat& beat : level.beats) {
        // The name must be one of the records from BeatRecords(), because the result is used
        // without a check.
        BeatTemplate* beatTemplate = manager->FindTemplate(beat.name.c_str());
        manager->SpawnBeat(0.0f, beatTemplate, beat.x, beat.y, 1, &beatTemplate->GetParams());
    }
    manager->ResetSpawnClock();
    PlayerInputSlot& slot = GetPlayerInputSlot(0);
    // A blank slot has nothing held, so buttons the script holds from step 0 count as pressed in
    // that step.
    slot = PlayerInputSlot();
    StartRun(player);

    ReplayRun run;
    const StateMachineState* lastState = nullptr;
    bool wasHit = false;
    char line[160];
    for (int step = 0; step < script.steps; ++step) {
        const uint32_t held = script.HeldAt(step);
        // Both edges compare with the previous step's bits, so they must be worked out before held
        // is overwritten. Going from 1 to 3 gives pressed 2 and released 0; from 3 to 2 gives
        // pressed 0 and released 1.
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        const b2Vec2 stick = script.StickAt(step);
        slot.stickB[0] = stick.x;
        slot.stickB[1] = stick.y;
        StepRun(kStep);
        const Vector4 eye = camera->GetView().position;
        // Logged after the step, so line n shows what the input of step n led to. Four decimals
        // set how fine a difference the comparison can see.
        std::snprintf(line, sizeof(line), "%d x %.4f y %.4f move %d act %d cam %.4f %.4f %.4f", step,
                      player.GetPosition().x, player.GetPosition().y, player.GetMoveState(), player.GetActState(),
                      eye.x, eye.y, eye.z);
        run.trace += line + TraceColumns(step, player) + "\n";
        const StateMachineState* current = player.GetMoveMachine().GetCurrent();
        if (current != lastState) {
            // A new state object is always made while the old one lives.
            lastState = current;
            run.states.push_back(ReplayStateChange{ReplayStateName(current), step});
        }
        if (run.cameras.empty() || run.cameras.back().id != camera->GetStateId())
            run.cameras.push_back(ReplayCameraChange{camera->GetStateId(), step});
        // Counts only the change from clear to set, so a hit flag that stays up for 30 steps is
        // one hit.
        if (player.IsHit() && !wasHit) ++run.hits;
        wasHit = player.IsHit();
        OnStep(step, player);
    }
    EndRun(player);
    run.score = player.GetRunRecord() != nullptr ? player.GetRunRecord()->GetScore() : 0;

    std::string states;
    // Gives the form "Running@0>Jumping@31", so a failed comparison shows at which step the states
    // part.
    for (const ReplayStateChange& change : run.states)
        states += (states.empty() ? "" : ">") + change.name + "@" + std::to_string(change.step);
    std::string cameras;
    for (const ReplayCameraChange& change : run.cameras)
        cameras += (cameras.empty() ? "" : ">") + std::string(GetCameraStateName(change.id)) + "@" +
                   std::to_string(change.step);
    char hash[32];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(Fnv1a(run.trace)));
    std::snprintf(line, sizeof(line), "x %.4f y %.4f\n", player.GetPosition().x, player.GetPosition().y);
    run.summary = "script " + std::to_string(script.version) + "\n";
    run.summary += "steps " + std::to_string(script.steps) + "\n";
    run.summary += std::string("trace ") + hash + "\n";
    run.summary += "states " + states + "\n";
    run.summary += "camera " + cameras + "\n";
    run.summary += "hits " + std::to_string(run.hits) + "\n";
    run.summary += "score " + std::to_string(run.score) + "\n";
    run.summary += "mode " + std::to_string(player.GetMode() != nullptr ? player.GetMode()->level : 0) + "\n";
    run.summary += std::string("run over ") + (player.runOver ? "1" : "0") + "\n";
    run.summary += line;
    run.summary += SummaryLines(player);
    return run;
}

// The first run is checked against the file and the second against the first, so a run that does
// not repeat is caught even while the reference is being written. Any value of the variable other
// than exactly "1" compares.
ReplayRun ReplayTest::PlayReplay(const std::string& name, const ReplayLevel& level, const ReplayScript& script) {
    const ReplayRun first = Run(level, script);
    const std::string path = std::string(ZINTARO_SOURCE_DIR) + kReferenceDir + name + ".txt";
    const char* write = std::getenv("ZINTARO_WRITE_REFERENCE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << first.Text();
    } else {
        EXPECT_EQ(first.Text(), ReadFile(path)) << "the run differs from " << path;
    }
    const ReplayRun second = Run(level, script);
    EXPECT_EQ(second.Text(), first.Text()) << "a second run differs";
    return first;
}
