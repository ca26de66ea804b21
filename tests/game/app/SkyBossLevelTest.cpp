// The demo boss level of world 0 played in the started game from a
// recording, every frame drawn as the main loop draws it (a small window
// keeps a whole level's frames quick): the Sky boss flies in, takes three
// strikes and falls off its plane, the runner fires the end cannon into the
// target and the level results follow. Frames read back show the boss
// flying in.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/RecordingWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/FrameUpdate.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MainLoop.h"
#include "game/app/MenuManager.h"
#include "game/app/RecordingPlayback.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/LoadingScreen.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoSkyBoss.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
// A whole level's frames, each presented: slow under a loaded X server and
// the sanitizers.
constexpr int kChildSeconds = 480;

constexpr uint32_t kSpace = ' ';
constexpr uint32_t kCursorUp = 273;

// The run's keys by the level's steps (the first step is 0): jumps over the
// two low shots, onto the first fireball (the first strike), up on the pad
// (its super jump marks the strike target the second dive meets), over the
// shot after the checkpoint, onto the third fireball (the defeat), then the
// jump that fires the end cannon low in its sweep, into the target.
struct Tap {
    uint32_t step;
    uint32_t key;
    uint32_t steps;
};
constexpr Tap kTaps[] = {{1280, kSpace, 8}, {1449, kSpace, 8}, {1729, kSpace, 8}, {2296, kCursorUp, 16},
                         {2743, kSpace, 8}, {2967, kSpace, 8}, {4224, kSpace, 8}};

// Steps whose frames are read back: the boss far up its entrance path, out
// of the view, and flying in across it.
constexpr int kFarFrame = 100;
constexpr int kEntranceFrame = 400;

// What the run did on one of the level's steps.
struct StepFacts {
    int state;
    int phase;
    int music;
    float bossY;
    bool hit;
    int move;
};

std::vector<uint8_t> g_pixels(kWidth* kHeight * 4);

// Pixels of a flat colour (0xAABBGGRR) in the frame, lit as the flat
// shader lights it: brought to the colour's brightness, each channel
// within 24 of the colour's.
int CountColor(uint32_t color) {
    const int c[3] = {static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                      static_cast<int>(color >> 16 & 0xFF)};
    const int colorPeak = std::max(c[0], std::max(c[1], c[2]));
    int count = 0;
    for (size_t at = 0; at + 3 < g_pixels.size(); at += 4) {
        const uint8_t* p = g_pixels.data() + at;
        const int peak = std::max<int>(p[0], std::max(p[1], p[2]));
        if (peak < 64) continue;
        bool near = true;
        for (int i = 0; i < 3; ++i) near = near && std::abs(p[i] * colorPeak / peak - c[i]) <= 24;
        count += near ? 1 : 0;
    }
    return count;
}

// The program's drawing, on the device.
class TestCanvas : public FrameCanvas {
public:
    explicit TestCanvas(SDLRenderDevice& device) : m_device(device) {}
    void SetColorTarget(ColorRenderTexture* target) override { m_device.SetColorTarget(0, target); }
    void SetDepthTarget(DepthRenderTexture* target) override { m_device.SetDepthTarget(target); }
    int GetTargetWidth() override { return m_device.GetTargetWidth(); }
    int GetTargetHeight() override { return m_device.GetTargetHeight(); }
    void SetViewport(int x, int y, int width, int height) override { m_device.SetViewport(x, y, width, height); }
    void Clear() override { m_device.Clear(kClearColor | kClearDepth); }
    void RenderShadows() override { MenuManager::RenderShadows(); }
    bool WantsDepthOfField() override { return false; }
    void RenderScene() override { MenuManager::RenderScene(); }
    void RenderDepthToAlpha(DepthRenderTexture*) override {}
    void RenderDepthOfField(ColorRenderTexture*) override {}
    void RenderOverlay() override { MenuManager::RenderOverlay(false); }

private:
    SDLRenderDevice& m_device;
};

void DrawFrame(const FrameTargets& targets, bool readBack) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetClearColor(kBlack);
    TestCanvas canvas(*device);
    DrawGameFrame(canvas, targets, *GetGameViewport());
    device->Flush();
    if (readBack) {
        device->SetViewport(0, 0, kWidth, kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels.data());
    }
    RenderEndFrame();
}

// For a look at a frame: ZINTARO_DUMP_FRAME=<file> writes it as a PPM.
void DumpFrame(const char* name) {
    const char* path = std::getenv("ZINTARO_DUMP_FRAME");
    if (path == nullptr) return;
    std::string file = std::string(path) + "-" + name + ".ppm";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            std::fwrite(g_pixels.data() + ((kHeight - 1 - row) * kWidth + x) * 4, 1, 3, out);
    std::fclose(out);
}

// The first step from `from` on whose facts pass `test`, or -1.
template <typename Test>
int FirstStep(const std::vector<StepFacts>& steps, int from, Test test) {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(steps.size()); ++i)
        if (test(steps[i])) return i;
    return -1;
}

class SkyBossLevelTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_dir.Join("data")));
    }
    TempDir m_dir;
};

TEST_F(SkyBossLevelTest, TheBossTakesThreeStrikesFallsAndTheLevelEndsInItsResults) {
    std::string dir = m_dir.Path();
    ExpectCleanGLRun(RunWithGL(
        [&] {
            setenv("XDG_DATA_HOME", dir.c_str(), 1);
            setenv("XDG_CONFIG_DIR", dir.c_str(), 1);
            // The recording counts steps from the program's start; nothing
            // steps while the level loads, so the level starts on this one.
            const uint64_t first = GetFixedStepNumber();
            RecordingWriter writer;
            for (const Tap& tap : kTaps) writer.Tap(static_cast<uint32_t>(first + tap.step), tap.key, tap.steps);
            const std::string recording = dir + "/sky.rec";
            std::string error;
            GL_CHECK(writer.WriteTo(recording, &error));

            PlatformConfig platform;
            platform.saveFolder = "vortel_games/zintaro";
            InitUserDirectories(platform);
            InitFileRequests(platform);
            StartRecordingPlayback(recording.c_str());
            ResourceManagerConfig config;
            StrCopyOrDie(config.resourceDir, (dir + "/data").c_str(), kPathSize);
            ResourceManager::Init(config);
            InitEngineServices();
            GameOptions::Load();
            GameOptions::SetVSync(false);
            InitGame(kWidth, kHeight);
            ApplyRecordingSettings();
            FrameTargets targets;
            RenderDisplay* display = static_cast<SDLRenderDevice*>(CurrentRenderDevice)->GetDisplay();
            targets.backColor = display->colorBuffer;
            targets.backDepth = display->depthBuffer;

            // A save that has seen world 0 up to its boss (the pad's super
            // jump opens at level 12), started on the boss level.
            for (int level = 0; level < kBossLevelIndex; ++level) SaveGame::SetIntroSeen(0, level, true);
            SetCurrentWorldIndex(0);
            SetCurrentLevelIndex(kBossLevelIndex);
            MenuScreen* game = MenuManager::GetMenu(kMenuGame);
            MenuManager::SwitchTo(kMenuGame);

            // Facts of step i + 1 at index i: index 0 holds the first step's.
            std::vector<StepFacts> steps;
            int farPixels = -1;
            int entranceBoss = -1;
            int entrancePlane = -1;
            int resultsAt = -1;
            for (int frame = 0; frame < 9000 && resultsAt < 0; ++frame) {
                AdvanceRecordingClock();
                const int ran = UpdateGameFrame();
                const bool playing =
                    MenuManager::GetActiveMenu() == game && GetLoadingOverlay()->GetState() == kLoadingHidden;
                const int step = static_cast<int>(GetFixedStepNumber() - first);
                if (playing && ran > 0 && step == static_cast<int>(steps.size()) + 1) {
                    const SkyBoss* boss = GetCurrentBossOf<SkyBoss>();
                    const SoundManager* sound = GetSoundManager();
                    GL_CHECK(boss != nullptr && sound != nullptr);
                    if (boss == nullptr || sound == nullptr) break;
                    const Player& runner = GetPlayerObject(0);
                    steps.push_back({boss->GetStateId(), boss->phase, sound->GetMusicLevel(), boss->position.y,
                                     runner.IsHit(), runner.GetMoveState()});
                }
                const bool readBack = playing && ran > 0 && (step == kFarFrame || step == kEntranceFrame);
                if (ran >= 0) DrawFrame(targets, readBack);
                if (readBack && step == kFarFrame) {
                    farPixels = CountColor(kDemoSkyBossColor) + CountColor(kDemoSkyPlaneColor);
                } else if (readBack) {
                    DumpFrame("entrance");
                    entranceBoss = CountColor(kDemoSkyBossColor);
                    entrancePlane = CountColor(kDemoSkyPlaneColor);
                }
                if (MenuManager::GetCurrentMenuId() == kMenuLevelResults) resultsAt = step;
            }

            // The entrance runs its five bars (450 steps) from the first
            // step, then the approach and trailing; shots come after.
            const int trailing = FirstStep(steps, 0, [](const StepFacts& f) { return f.state != kSkyEntrance; });
            GL_CHECK_EQ(trailing, 450);
            GL_CHECK(trailing >= 0 && steps[trailing].state == kSkyTrailing);
            GL_CHECK(FirstStep(steps, 0, [](const StepFacts& f) { return f.state >= 5 && f.state <= 10; }) > trailing);
            // Three dives, each ended by a strike: the phase drops on the
            // dive's last step, the music climbs with it, the hit (or the
            // defeat) follows on the next.
            int from = trailing;
            const int musics[] = {3, 4, 5};
            const int after[] = {kSkyHit, kSkyHit, kSkyDefeated};
            for (int strike = 0; strike < 3; ++strike) {
                const int dive = FirstStep(steps, from, [](const StepFacts& f) { return f.state == kSkyDive; });
                const int phase = 2 - strike;
                const int struck = FirstStep(steps, dive, [phase](const StepFacts& f) { return f.phase == phase; });
                std::printf("strike %d: dive from step %d, struck on step %d\n", strike + 1, dive + 1, struck + 1);
                GL_CHECK(dive > from && struck > dive);
                if (dive <= from || struck <= dive || struck + 1 >= static_cast<int>(steps.size())) return;
                GL_CHECK_EQ(steps[struck].state, kSkyDive);
                GL_CHECK_EQ(steps[struck - 1].phase, phase + 1);
                GL_CHECK_EQ(steps[struck - 1].music, musics[strike] - 1);
                GL_CHECK_EQ(steps[struck].music, musics[strike]);
                GL_CHECK_EQ(steps[struck + 1].state, after[strike]);
                from = struck + 1;
            }
            // The defeated boss stays down, bouncing at 4.0, for the rest of the level.
            bool bounced = false;
            for (int i = from; i < static_cast<int>(steps.size()); ++i) {
                GL_CHECK_EQ(steps[i].state, kSkyDefeated);
                GL_CHECK(steps[i].bossY >= 4.0f);
                bounced = bounced || steps[i].bossY == 4.0f;
            }
            GL_CHECK(bounced);
            // Never bonked: no restart on the way.
            GL_CHECK_EQ(FirstStep(steps, 0, [](const StepFacts& f) { return f.hit; }), -1);
            // The level's end: the cannon shot lands on the target and the
            // results follow its 3 s and the fade to black.
            const int impact = FirstStep(steps, from, [](const StepFacts& f) { return f.move == kMoveTargetImpact; });
            std::printf("target reached on step %d, the results on step %d\n", impact + 1, resultsAt);
            GL_CHECK(impact > from);
            GL_CHECK(resultsAt > impact + 180);
            GL_CHECK(resultsAt < impact + 180 + 120);
            // The frames: no boss in the view at first; the villain on its
            // plane as they fly in.
            std::printf("boss pixels: %d far out; villain %d and plane %d flying in\n", farPixels, entranceBoss,
                        entrancePlane);
            GL_CHECK_EQ(farPixels, 0);
            GL_CHECK(entranceBoss >= 3);
            GL_CHECK(entrancePlane >= 10);

            targets.backColor = nullptr;
            targets.backDepth = nullptr;
            DestroyFrameTargets(targets);
            ShutdownGame();
            ShutdownEngineServices();
            StopRecordingPlayback();
            CancelFileRequests();
            ResourceManager::Shutdown();
        },
        kWidth, kHeight, kChildSeconds));
}

}  // namespace
