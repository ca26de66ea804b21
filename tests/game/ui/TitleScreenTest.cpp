// The title screen on the demo data with the real sound manager, cameras
// and players' input slots, stepped as the main loop does (the input, the
// screen's step, then its drawing, since a fade ends only once it is seen),
// in a GL window whose pixels are read back.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/audio/AudioTestView.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/ui/TitleScreen.h"
#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSize = kGLTestWindowSize;

std::vector<MenuId> g_switches;
std::vector<float> g_titlePlays;  // volumes

// A state that only stays, to see the machine cleared.
class IdleState : public StateMachineState {
public:
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};

// The title sound's instance in the audio layer: -1 when none plays, else its volume.
float TitleSoundVolume() {
    for (const AudioInstanceView& view : AudioTestInstances())
        if (view.eventId == SoundIdToEvent(kTitleSound) && view.playing) return view.volume;
    return -1.0f;
}

// The 1280 x 720 logical screen at one pixel a unit, its part from (x, y) in the window.
void DrawWindow(TitleScreen& screen, int x, int y, uint8_t* pixels) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(-x, -y, 1280, 720);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
}

// One frame drawn as the loop draws it: the whole screen into the window.
void DrawFrame(TitleScreen& screen) {
    RenderBeginFrame();
    CurrentRenderDevice->SetViewport(0, 0, kSize, kSize);
    screen.RenderOverlay(false);
    static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
    RenderEndFrame();
}

// A fixed step of the loop: the input slots, the screen, its drawing.
void Step(TitleScreen& screen, int count = 1) {
    for (int i = 0; i < count; ++i) {
        UpdatePlayerInput(kStep);
        screen.Update(kStep);
        DrawFrame(screen);
    }
}

void Press(int slot) { PressSlotButtons(slot, kInputJump); }
void Release(int slot) { ReleaseSlotButtons(slot, kInputJump); }

class TitleScreenTest : public DemoDataTest {
protected:
    void Run(const std::function<void(TitleScreen&)>& body) {
        std::string dir = m_temp.Path();
        ExpectCleanGLRun(RunWithGL([&] {
            StartRenderer(dir, false);
            FontResource::RegisterType();
            AnimResource::RegisterType();
            SceneResource::RegisterType();
            CreateGameResourcePools();
            InitGameFonts();
            SoundManager::Create();
            CreateCameras();
            LoadMenuSounds();
            PumpLoads();
            g_switches.clear();
            g_titlePlays.clear();
            SetScreenSwitcher([](MenuId id) { g_switches.push_back(id); });
            SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
                if (request.eventIndex == SoundIdToEvent(kTitleSound)) g_titlePlays.push_back(request.volume);
            });
            {
                TitleScreen screen;
                screen.Init();
                body(screen);
                screen.Stop();
            }
            for (int slot = 0; slot < 4; ++slot) DropPlayerForDevice(-1);
            SoundManager::SetPlayObserver(nullptr);
            SetScreenSwitcher(nullptr);
            UnloadMenuSounds();
            DestroyCameras();
            SoundManager::Destroy();
            ShutdownGameFonts();
            PumpLoads();
            DestroyGameResourcePools();
            SceneResource::UnregisterType();
            AnimResource::UnregisterType();
            StopRenderer();
        }));
    }
};

}  // namespace

// Start: camera 0 back at the origin unrotated with no state left, camera 5
// orthographic, the title sound at full volume; the model moved 75 units
// into the screen when one is bound and skipped when none is. Stop lets
// the model go.
TEST_F(TitleScreenTest, StartResetsTheCamerasAndPlaysTheTitleSound) {
    Run([](TitleScreen& screen) {
        GameCamera* front = GetCamera(0);
        auto* lens = static_cast<BasicCameraView*>(front->GetLens());
        lens->SetBasicPosition(Vector4(3.0f, 4.0f, 5.0f, 0.0f));
        lens->SetBasicRotation(Quaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f));
        front->Update(0.0f);
        front->GetStates().Start(new IdleState);
        GetCamera(5)->SetPerspective();
        GL_CHECK(!GetCamera(5)->GetLens()->orthographic);

        screen.Start();
        GL_CHECK(front->GetStates().GetCurrent() == nullptr);
        const Vector4 at = lens->GetPosition();
        GL_CHECK(at.x == 0.0f && at.y == 0.0f && at.z == 0.0f);
        const Quaternion turn = lens->GetRotation();
        GL_CHECK(turn.x == 0.0f && turn.y == 0.0f && turn.z == 0.0f && turn.w == 1.0f);
        const Vector4 seen = front->GetView().position;
        GL_CHECK(seen.x == 0.0f && seen.y == 0.0f && seen.z == 0.0f);
        GL_CHECK(GetCamera(5)->GetLens()->orthographic);
        GL_CHECK_EQ(g_titlePlays.size(), 1);
        GL_CHECK(!g_titlePlays.empty() && g_titlePlays[0] == 1.0f);
        GL_CHECK(TitleSoundVolume() > 0.0f);
        GL_CHECK(screen.GetModel().GetRoot() == nullptr);
        screen.Update(0.0f);
        DrawFrame(screen);
        screen.Stop();

        auto* node = new SceneModelNode("title", nullptr);
        node->SetPosition(Vector4(1.0f, 2.0f, -5.0f, 1.0f));
        screen.GetModel().Bind(node);
        node->Release();
        screen.Start();
        const Vector4 placed = node->GetLocalMatrix().GetColumn(3);
        GL_CHECK(placed.x == 1.0f && placed.y == 2.0f && placed.z == -80.0f);
        screen.Stop();
        GL_CHECK(screen.GetModel().GetRoot() == nullptr);
    });
}

// Who may start the fade: a press by an active player in one of the
// screen's steps. A press of the step before the screen started (still
// there for the update with 0 that follows Start), the button held on from
// it, and a press of a signed-in player who is not active do not count.
TEST_F(TitleScreenTest, OnlyAPressInThisScreensStepsByAnActivePlayerCounts) {
    Run([](TitleScreen& screen) {
        struct Case {
            const char* name;
            std::function<void()> before;  // ahead of Start, then one input step
            std::function<void()> during;  // after Start and the update with 0
            bool fades;
        };
        const Case cases[] = {
            {"player 0 presses", [] {}, [] { Press(0); }, true},
            {"player 2 presses", [] { SignInSlotWithoutDevice(2); }, [] { Press(2); }, true},
            {"inactive player 1",
             [] {
                 SignInSlotWithoutDevice(1);
                 DeactivatePlayer(1);
             },
             [] { Press(1); }, false},
            {"pressed before the start, held", [] { Press(0); }, [] {}, false},
            {"held, then pressed again", [] { Press(0); },
             [] {
                 Release(0);
                 UpdatePlayerInput(kStep);
                 Press(0);
             },
             true},
        };
        for (const Case& c : cases) {
            SignInSlotWithoutDevice(0);
            c.before();
            UpdatePlayerInput(kStep);
            screen.Start();
            screen.Update(0.0f);
            DrawFrame(screen);
            Step(screen, 3);
            c.during();
            Step(screen, 2);
            const bool fades = screen.GetFade().GetMode() == kFadeOut;
            if (fades != c.fades) std::printf("FAIL %s: fading %d\n", c.name, fades ? 1 : 0);
            screen.Stop();
            for (int slot = 0; slot < 4; ++slot) {
                Release(slot);
                DropPlayerForDevice(-1);
            }
            UpdatePlayerInput(kStep);
        }
    });
}

// After the press the title sound fades out over half a second and the
// picture goes to black at 8 a step; the main menu is asked for in the step
// after the fade was seen at full black: the press's step, 32 steps of the
// fade, then the switch, and not before.
TEST_F(TitleScreenTest, APressFadesTheSoundAndThePictureThenTheMainMenuFollows) {
    Run([](TitleScreen& screen) {
        SignInSlotWithoutDevice(0);
        screen.Start();
        screen.Update(0.0f);
        Step(screen, 3);
        GL_CHECK(g_switches.empty());
        const float full = TitleSoundVolume();
        GL_CHECK(full > 0.0f);
        Step(screen);
        GL_CHECK(TitleSoundVolume() == full);

        Press(0);
        int steps = 0;
        float fading = -1.0f;
        while (g_switches.empty() && steps < 100) {
            Step(screen);
            ++steps;
            if (steps == 3) fading = TitleSoundVolume();
        }
        GL_CHECK_EQ(steps, 34);
        GL_CHECK_EQ(g_switches.size(), 1);
        GL_CHECK(!g_switches.empty() && g_switches[0] == kMenuMainMenu);
        GL_CHECK_EQ(screen.GetFade().color.GetAlpha(), 255);
        // The demo's title sound is short: it is still heard early in its fade.
        if (!(fading > 0.0f && fading < full))
            std::printf("FAIL the title sound at %f in its fade, %f before\n", fading, full);
    });
}

// "Press any button" in (251, 218, 0), centred on x = 640 with its line's
// top at y = 626 of the logical screen, nothing else lit; once the fade is
// done it is black.
TEST_F(TitleScreenTest, ThePromptShowsAtItsPlaceInItsColour) {
    Run([](TitleScreen& screen) {
        screen.Start();
        screen.Update(0.0f);
        static uint8_t pixels[kSize * kSize * 4];
        struct Lit {
            int x0 = 100000, x1 = -1, y0 = 100000, y1 = -1, count = 0, brightest = 0, wrong = 0;
        };
        auto scan = [&](int left, int top, int columns, int rows) {
            Lit lit;
            for (int wy = 0; wy < rows; ++wy)
                for (int wx = 0; wx < columns; ++wx) {
                    DrawWindow(screen, left + wx * kSize, top + wy * kSize, pixels);
                    for (int row = 0; row < kSize; ++row)
                        for (int column = 0; column < kSize; ++column) {
                            const uint8_t* p = pixels + 4 * ((kSize - 1 - row) * kSize + column);
                            if (p[0] < 24 && p[1] < 24 && p[2] < 24) continue;
                            const int x = left + wx * kSize + column;
                            const int y = top + wy * kSize + row;
                            ++lit.count;
                            lit.x0 = std::min(lit.x0, x);
                            lit.x1 = std::max(lit.x1, x);
                            lit.y0 = std::min(lit.y0, y);
                            lit.y1 = std::max(lit.y1, y);
                            lit.brightest = std::max(lit.brightest, static_cast<int>(p[0]));
                            // Yellow over black at any coverage: blue none, green 218/251 of red.
                            if (p[2] > 8 || std::abs(p[1] * 251 - p[0] * 218) > 12 * 251) ++lit.wrong;
                        }
                }
            return lit;
        };
        // The strip x 448..831, y 576..703 around the prompt.
        Lit prompt = scan(448, 576, 6, 2);
        GL_CHECK(prompt.count > 100);
        GL_CHECK_EQ(prompt.wrong, 0);
        GL_CHECK(prompt.brightest >= 245);
        const int centre = (prompt.x0 + prompt.x1) / 2;
        if (std::abs(centre - 640) > 3 || prompt.x0 <= 448 || prompt.x1 >= 831)
            std::printf("FAIL the prompt spans x %d..%d\n", prompt.x0, prompt.x1);
        // y is the top of the line; the capitals' ink starts a little below it.
        if (prompt.y0 < 626 || prompt.y0 > 626 + 6 || prompt.y1 < 626 + 10 || prompt.y1 > 626 + 22)
            std::printf("FAIL the prompt spans y %d..%d\n", prompt.y0, prompt.y1);
        // Nothing above it: the strip y 448..575 over the same columns.
        GL_CHECK_EQ(scan(448, 448, 6, 2).count, 0);

        SignInSlotWithoutDevice(0);
        Press(0);
        Step(screen, 40);
        GL_CHECK(screen.GetFade().IsDone());
        GL_CHECK_EQ(scan(448, 576, 6, 2).count, 0);
    });
}

TEST(TitleScreenTableTest, TheTableHoldsTheTitleScreen) {
    MenuScreen* screen = GetScreen(kMenuTitle);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<TitleScreen*>(screen), nullptr);
}
