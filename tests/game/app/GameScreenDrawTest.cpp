// The demo level in the started game, drawn as the main loop draws (the
// shadow pass into the shadow targets, the players' views into the back
// buffer, then the overlay) and read back from a 1280 x 720 window, one
// window pixel per logical pixel: the level's scene shows under the HUD
// instead of the clear colour, and with two players a black separator runs
// between the two views. Drawn through the depth-of-field targets, the same
// frame keeps its orientation and its views' places.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/FrameUpdate.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MainLoop.h"
#include "game/app/MenuManager.h"
#include "game/levels/PostEffects.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/PauseMenu.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoEnvironment.h"
#include "tools/mkdata/DemoHudMenus.h"
#include "tools/mkdata/DemoLevelScenes.h"
#include "tools/mkdata/DemoPauseMenu.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

std::vector<uint8_t> g_pixels(kWidth* kHeight * 4);

// Row 0 is the top.
const uint8_t* Pixel(int x, int row) { return g_pixels.data() + ((kHeight - 1 - row) * kWidth + x) * 4; }

// The target is cleared to this blue, which nothing of the demo level shows.
constexpr float kClear[4] = {0.25f, 0.5f, 0.75f, 1.0f};

bool IsNear(int x, int row, int r, int g, int b) {
    const uint8_t* p = Pixel(x, row);
    return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
}
bool IsClear(int x, int row) { return IsNear(x, row, 64, 128, 191); }
bool IsBlack(int x, int row) { return IsNear(x, row, 0, 0, 0); }
// The demo box's flat orange.
bool IsOrange(int x, int row) {
    const uint8_t* p = Pixel(x, row);
    bool orange = p[0] > 200 && p[1] > 80 && p[1] < 180 && p[2] < 80;
    if (!orange) std::printf("pixel (%d, %d) is %d %d %d, not orange\n", x, row, p[0], p[1], p[2]);
    return orange;
}
bool IsPacked(int x, int row, unsigned color) {
    return IsNear(x, row, static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}
bool IsPausePanel(int x, int row) { return IsPacked(x, row, kDemoPausePanelColor); }
// The environment's sky wall and the world background's clouds, both drawn
// from the level camera behind everything of the level.
bool IsSky(int x, int row) { return IsPacked(x, row, kDemoSkyColor); }
bool IsCloud(int x, int row) { return IsPacked(x, row, kDemoCloudColor); }
// A point inside the HUD's score panel that its digits leave alone.
constexpr int kScorePanelX = static_cast<int>(kDemoScorePanelLeft + kDemoScorePanelWidth) - 8;
constexpr int kScorePanelRow = static_cast<int>(kDemoScorePanelTop + kDemoScorePanelHeight) - 8;
bool IsScorePanel(int x, int row) { return IsPacked(x, row, kDemoScorePanelColor); }
bool SameColor(int x0, int row0, int x1, int row1) {
    const uint8_t* p = Pixel(x1, row1);
    return IsNear(x0, row0, p[0], p[1], p[2]);
}

// The program's drawing, on the device; through the depth-of-field targets
// when asked.
class TestCanvas : public FrameCanvas {
public:
    TestCanvas(SDLRenderDevice& device, bool depthOfField) : m_device(device), m_depthOfField(depthOfField) {}
    void SetColorTarget(ColorRenderTexture* target) override { m_device.SetColorTarget(0, target); }
    void SetDepthTarget(DepthRenderTexture* target) override { m_device.SetDepthTarget(target); }
    int GetTargetWidth() override { return m_device.GetTargetWidth(); }
    int GetTargetHeight() override { return m_device.GetTargetHeight(); }
    void SetViewport(int x, int y, int width, int height) override { m_device.SetViewport(x, y, width, height); }
    void Clear() override { m_device.Clear(kClearColor | kClearDepth); }
    void RenderShadows() override { MenuManager::RenderShadows(); }
    bool WantsDepthOfField() override { return m_depthOfField; }
    void RenderScene() override { MenuManager::RenderScene(); }
    void RenderDepthToAlpha(DepthRenderTexture* depth) override {
        TextureHandle* texture = depth->GetTexture();
        RenderDepthToAlphaPass(texture);
        texture->Release();
    }
    void RenderDepthOfField(ColorRenderTexture* color) override {
        TextureHandle* texture = color->GetTexture();
        RenderDepthOfFieldPass(texture);
        texture->Release();
    }
    void RenderOverlay() override { MenuManager::RenderOverlay(false); }

private:
    SDLRenderDevice& m_device;
    bool m_depthOfField;
};

// The targets of the level being played.
const FrameTargets* g_targets = nullptr;

void DrawFrame(const FrameTargets& targets, bool depthOfField = false) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetClearColor(kClear);
    TestCanvas canvas(*device, depthOfField);
    DrawGameFrame(canvas, targets, *GetGameViewport());
    device->Flush();
    device->SetViewport(0, 0, kWidth, kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels.data());
    RenderEndFrame();
}

// For a look at the frame: ZINTARO_DUMP_FRAME=<file> writes it as a PPM.
void DumpFrame(const char* name) {
    const char* path = std::getenv("ZINTARO_DUMP_FRAME");
    if (path == nullptr) return;
    std::string file = std::string(path) + "-" + name + ".ppm";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) std::fwrite(Pixel(x, row), 1, 3, out);
    std::fclose(out);
}

class GameScreenDrawTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_dir.Join("data")));
    }

    // The game started on the demo data, the players signed in, the demo
    // level played for `steps` fixed steps past its start; then `check` on
    // the last frame drawn. `onFrame`, when given, runs after each frame
    // drawn with the steps played so far.
    // Hundreds of software-drawn 1280 x 720 frames: minutes on a loaded machine.
    static constexpr int kPlayTimeoutSeconds = 300;

    void PlayDemoLevel(int players, int steps, const std::function<void()>& check,
                       const std::function<void(int played)>& onFrame = nullptr) {
        std::string dir = m_dir.Path();
        ExpectCleanGLRun(RunWithGL(
            [&] {
                setenv("XDG_DATA_HOME", dir.c_str(), 1);
                setenv("XDG_CONFIG_DIR", dir.c_str(), 1);
                PlatformConfig platform;
                platform.saveFolder = "vortel_games/zintaro";
                InitUserDirectories(platform);
                InitFileRequests(platform);
                ResourceManagerConfig config;
                StrCopyOrDie(config.resourceDir, (dir + "/data").c_str(), kPathSize);
                ResourceManager::Init(config);
                g_now = 1000000000;
                SetFrameTickSource(FakeTicks);
                InitEngineServices();
                GameOptions::Load();
                GameOptions::SetVSync(false);
                InitGame(kWidth, kHeight);
                FrameTargets targets;
                RenderDisplay* display = static_cast<SDLRenderDevice*>(CurrentRenderDevice)->GetDisplay();
                targets.backColor = display->colorBuffer;
                targets.backDepth = display->depthBuffer;
                CreateShadowTargets(targets, RenderTargetFactory());
                CreateDepthOfFieldTargets(targets, kWidth, kHeight, RenderTargetFactory());
                g_targets = &targets;

                for (int i = 0; i < players; ++i) ActivatePlayer(i);
                LayoutPlayerViewports();
                MenuScreen* game = MenuManager::GetMenu(kMenuGame);
                MenuManager::SwitchTo(kMenuGame);
                int played = -1;
                for (int frame = 0; frame < 3000 && played < steps; ++frame) {
                    g_now += 16667;
                    int ran = UpdateGameFrame();
                    if (ran >= 0) DrawFrame(targets);
                    bool playing =
                        MenuManager::GetActiveMenu() == game && GetLoadingOverlay()->GetState() == kLoadingHidden;
                    if (playing && ran > 0) played = played < 0 ? 0 : played + ran;
                    if (onFrame && ran >= 0 && played >= 0) onFrame(played);
                }
                GL_CHECK(played >= steps);
                check();

                g_targets = nullptr;
                targets.backColor = nullptr;
                targets.backDepth = nullptr;
                DestroyFrameTargets(targets);
                ShutdownGame();
                ShutdownEngineServices();
                SetFrameTickSource(nullptr);
                CancelFileRequests();
                ResourceManager::Shutdown();
            },
            kWidth, kHeight, kPlayTimeoutSeconds));
    }

    TempDir m_dir;
};

// A second into the level: the fade-in (32 steps) is over and the level's
// banner still shows, a panel across the middle of the screen. Behind the
// level the sky fills the whole view, to the corners and the bottom edge,
// with the world's two clouds left and right of the banner: no clear colour
// shows anywhere.
TEST_F(GameScreenDrawTest, TheDemoLevelShowsItsSceneUnderTheHud) {
    PlayDemoLevel(1, 60, [] {
        DumpFrame("one");
        for (int x : {4, 640, 1275})
            for (int row : {4, 395, 715}) GL_CHECK(IsSky(x, row));
        GL_CHECK(IsCloud(140, 145));
        GL_CHECK(IsCloud(1140, 175));
        // The banner drawn over the sky.
        GL_CHECK(!IsClear(400, 300));
        GL_CHECK(!IsSky(400, 300));
        GL_CHECK(!IsOrange(640, 300));
    });
}

// Two staggered half views (x 177 to 817 on top, 462 to 1102 below), each
// with its own sky and clouds; the black separator runs across the whole
// width at rows 359 and 360, over the clear colour. The race markers sit on
// it at the left and the banner crosses it.
TEST_F(GameScreenDrawTest, TwoPlayersAreSeparatedByABlackLine) {
    PlayDemoLevel(2, 60, [] {
        DumpFrame("two");
        GL_CHECK(IsSky(200, 300));
        GL_CHECK(IsCloud(240, 72));
        GL_CHECK(IsSky(782, 540));
        GL_CHECK(IsCloud(530, 432));
        // The banner over the top view's sky and over the clear colour
        // beside it: drawn over both, and they differ by what lies under it.
        GL_CHECK(!IsSky(700, 300));
        GL_CHECK(!IsClear(900, 300));
        GL_CHECK(!SameColor(700, 300, 900, 300));
        for (int x = 0; x < kWidth; ++x) {
            bool covered = (x >= 140 && x < 190) || (x >= 270 && x < 1010);
            if (covered || (IsBlack(x, 359) && IsBlack(x, 360))) continue;
            std::printf("separator pixel %d is not black\n", x);
            GL_CHECK(false);
            break;
        }
        for (int x : {40, 1240}) {
            GL_CHECK(IsClear(x, 357));
            GL_CHECK(IsClear(x, 362));
        }
        // Under the translucent banner it still darkens the line.
        GL_CHECK(!SameColor(640, 359, 640, 355));
    });
}

// True when the frame has the colour of (x, row) all around it, `reach`
// pixels each way.
bool IsInsideOneColor(const std::vector<uint8_t>& frame, int x, int row, int reach) {
    if (x < reach || row < reach || x >= kWidth - reach || row >= kHeight - reach) return false;
    const uint8_t* centre = frame.data() + ((kHeight - 1 - row) * kWidth + x) * 4;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const uint8_t* p = frame.data() + ((kHeight - 1 - (row + dy)) * kWidth + x + dx) * 4;
            if (std::abs(p[0] - centre[0]) > 3 || std::abs(p[1] - centre[1]) > 3 || std::abs(p[2] - centre[2]) > 3)
                return false;
        }
    return true;
}

// The same frame drawn again through the depth-of-field targets shows what it
// showed drawn directly: the scene the right way up and each player's view in
// its place. Edges are left out (the window is multisampled, the target is
// not, and the blur reaches 3 pixels); pixels that differ are counted in the
// top and the bottom half apart.
TEST_F(GameScreenDrawTest, DepthOfFieldKeepsTheFrameAsDrawnDirectly) {
    for (int players : {1, 2}) {
        PlayDemoLevel(players, 60, [players] {
            GL_CHECK(g_targets != nullptr && g_targets->depthOfFieldColor != nullptr &&
                     g_targets->depthOfFieldDepth != nullptr);
            if (g_targets == nullptr || g_targets->depthOfFieldColor == nullptr) return;
            DrawFrame(*g_targets);
            std::vector<uint8_t> direct = g_pixels;
            SetDepthOfFieldParams(1.0f, 1000.0f, 10.0f, 1.0e9f);
            DrawFrame(*g_targets, true);
            DumpFrame(players == 1 ? "dof-one" : "dof-two");
            int differing[2] = {0, 0};
            for (int row = 0; row < kHeight; ++row)
                for (int x = 0; x < kWidth; ++x) {
                    const uint8_t* was = direct.data() + ((kHeight - 1 - row) * kWidth + x) * 4;
                    if (IsNear(x, row, was[0], was[1], was[2]) || !IsInsideOneColor(direct, x, row, 4)) continue;
                    differing[row < kHeight / 2 ? 0 : 1] += 1;
                }
            if (differing[0] + differing[1] > 0)
                std::printf("%d players: %d pixels differ in the top half, %d in the bottom half\n", players,
                            differing[0], differing[1]);
            GL_CHECK(differing[0] == 0 && differing[1] == 0);
        });
    }
}

// Five seconds in, the running display's score panel shows at the top
// right; then player 0 presses pause. Once the overlay is open its panel
// covers the middle of the paused view, the level still shows beside it
// and the HUD is not drawn.
TEST_F(GameScreenDrawTest, ThePauseOverlayCoversThePausedLevelAndTheHudIsNotDrawn) {
    bool hudBefore = false;
    int pressedAt = -1;
    PlayDemoLevel(
        1, 340,
        [&] {
            DumpFrame("paused");
            auto* game = static_cast<GameScreen*>(MenuManager::GetMenu(kMenuGame));
            GL_CHECK(game->GetPauseMenu().GetState() == kPauseOpen);
            GL_CHECK(hudBefore);
            // The panel's empty left margin, top to bottom.
            for (int row : {70, 360, 650}) GL_CHECK(IsPausePanel(380, row));
            GL_CHECK(!IsPausePanel(340, 360));
            GL_CHECK(!IsScorePanel(kScorePanelX, kScorePanelRow));
            // The level's orange boxes right of the panel.
            int orange = 0;
            for (int row = 0; row < kHeight; row += 4)
                for (int x = static_cast<int>(kDemoPausePanelLeft + kDemoPausePanelWidth) + 4; x < kWidth; x += 4) {
                    const uint8_t* p = Pixel(x, row);
                    orange += p[0] > 200 && p[1] > 80 && p[1] < 180 && p[2] < 80 ? 1 : 0;
                }
            GL_CHECK(orange > 100);
        },
        [&](int played) {
            if (pressedAt < 0 && played >= 300) {
                hudBefore = IsScorePanel(kScorePanelX, kScorePanelRow);
                // Escape's bits, on player 0's keyboard slot.
                SignInSlotWithoutDevice(0);
                PressSlotButtons(0, kInputStart1 | kInputStart2);
                pressedAt = played;
            } else if (pressedAt >= 0 && played > pressedAt) {
                ReleaseSlotButtons(0, kInputStart1 | kInputStart2);
            }
        });
}

}  // namespace
