// The cutscene screen on the demo data (whose opening scene lasts 2 s and
// the others 4 s, with 3 s of music each): its table, its timing from the
// start delay to the next screen, skipping, a missing scene, and what its
// stop and unload give back. The screen asks for the next screen through
// the switch hook, recorded here with the fixed step it came in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "authoring/SceneFileWriter.h"
#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/audio/AudioTestView.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/render/Material.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoCutscenes.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct SwitchRequest {
    int step;
    MenuId id;
};
std::vector<SwitchRequest> g_switches;
int g_step = 0;
void RecordSwitch(MenuId id) { g_switches.push_back({g_step, id}); }

class OnePad : public GamepadAccess {
public:
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = 7;
    event.key = key;
    return event;
}

InputEvent PadButton(int button) {
    InputEvent event = {};
    event.type = 11;
    event.button = button;
    event.gamepad = 0;
    return event;
}

// Load as the stack does, until nothing is pending, then Start and the
// update of 0 s that follows it.
void Enter(CutsceneScreen& screen, int number) {
    CutsceneScreen::SetCutscene(number);
    g_switches.clear();
    g_step = 0;
    screen.Load();
    PumpLoads();
    screen.Start();
    screen.Update(0.0f);
}

// Fixed steps until the first switch request or the limit; the step of the request, or -1.
int StepUntilSwitch(CutsceneScreen& screen, int limit) {
    while (g_switches.empty() && g_step < limit) {
        ++g_step;
        screen.Update(kStep);
    }
    return g_switches.empty() ? -1 : g_switches.front().step;
}

void Leave(CutsceneScreen& screen) {
    screen.Stop();
    screen.Unload();
}

const AnimPlayer* BonePlayer(CutsceneScreen& screen) {
    SceneModelNode* node = screen.GetModelNode();
    AnimBinding* binding = node != nullptr ? node->FindAnimBinding(kAnimBones) : nullptr;
    return binding != nullptr ? &binding->player : nullptr;
}

// Cutscene 2 with a binding on every kind of object the screen starts: the
// model node (bones, transform), its child (visibility), its material
// (alpha), its skeleton (bones) and the camera (transform). No clip plays
// by itself; the camera's would loop.
SceneFileDef EveryObjectAnimated() {
    SceneFileDef scene = DemoCutscene(2);
    AnimFileDef& anim = scene.animation;
    AnimCurveDef fade;
    fade.endFrame = 239;
    fade.keys = {{0, 1.0f}, {239, 0.5f}};
    anim.curves.push_back(fade);
    AnimClipDef alpha;
    alpha.name = "fade";
    alpha.type = 1;
    alpha.length = 239;
    alpha.framesPerSecond = 60.0f;
    alpha.curve = 1;
    anim.clips.push_back(alpha);  // 2
    AnimClipDef shown;
    shown.name = "shown";
    shown.type = 6;
    shown.length = 239;
    shown.framesPerSecond = 60.0f;
    shown.sampled.frames = {0};
    shown.sampled.values = std::string("\x01", 1);
    anim.clips.push_back(shown);  // 3
    AnimClipDef dolly = anim.clips[1];
    dolly.name = "dolly";
    dolly.flags = kAnimClipLoop;
    anim.clips.push_back(dolly);  // 4
    SceneMaterialDef material;
    material.name = "paint";
    material.material.shaderName = "flat.qzshader";
    material.anims = {{2, 5}};
    scene.materials.push_back(material);
    SceneSkeletonDef skeleton;
    skeleton.name = "rig";
    skeleton.bones.push_back(SceneBoneDef());
    skeleton.anims = {{0, 11}};
    scene.skeletons.push_back(skeleton);
    SceneNodeDef& box = scene.nodes[1];
    box.model.materials.push_back({0, {0}});
    box.model.skeleton = 0;
    scene.nodes[2].anims = {{4, 1}};
    SceneNodeDef child;
    child.name = "badge";
    child.parent = 1;
    child.anims = {{3, 2}};
    scene.nodes.push_back(child);
    return scene;
}

class CutsceneScreenTest : public DemoDataTest {
protected:
    void Run(const std::function<void(CutsceneScreen&)>& body) {
        std::string dir = m_temp.Path();
        ExpectCleanGLRun(RunWithGL([&] {
            StartRenderer(dir, false);
            AnimResource::RegisterType();
            SceneResource::RegisterType();
            CreateGameResourcePools();
            SoundManager::Create();
            CreateGameBeatClock();
            CreateCameras();
            PumpLoads();
            SetScreenSwitcher(RecordSwitch);
            {
                CutsceneScreen screen;
                body(screen);
                PumpLoads();
            }
            SetScreenSwitcher(nullptr);
            DestroyCameras();
            SoundManager::Destroy();
            DestroyGameResourcePools();
            SceneResource::UnregisterType();
            AnimResource::UnregisterType();
            StopRenderer();
        }));
    }
};

}  // namespace

TEST(CutsceneTable, EachNumberChoosesItsSceneMusicGroupAndNextScreen) {
    struct Case {
        int number;
        const char* scene;
        int music;
        int group;
        MenuId next;
    };
    const Case cases[] = {
        {0, "Models/Cutscenes/Opening.qzscn", 216, 29, kMenuMainMenu},
        {1, "Models/Cutscenes/Level1.qzscn", 217, 30, kMenuGame},
        {3, "Models/Cutscenes/Level3.qzscn", 219, 32, kMenuGame},
        {5, "Models/Cutscenes/Level5.qzscn", 221, 34, kMenuGame},
        {6, "Models/Cutscenes/Finale.qzscn", 222, 35, kMenuCredits},
        {7, "Models/Cutscenes/Level7.qzscn", -1, -1, kMenuGame},
        {-1, "Models/Cutscenes/Level-1.qzscn", -1, -1, kMenuGame},
        {1000000, "Models/Cutscenes/Level1000000.qzscn", -1, -1, kMenuGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        CutsceneEntry entry = CutsceneScreen::GetEntry(c.number);
        EXPECT_STREQ(entry.sceneFile, c.scene);
        EXPECT_EQ(entry.music, c.music);
        EXPECT_EQ(entry.soundGroup, c.group);
        EXPECT_EQ(entry.next, c.next);
    }
}

// Start delay, then the scene for the longer of the scene and its music,
// then the end delay: the next screen is asked for once they have run.
// The animations start once, after the start delay, and play on from there.
TEST_F(CutsceneScreenTest, RunsTheDelaysAndTheLongerOfSceneAndMusicThenSwitches) {
    Run([](CutsceneScreen& screen) {
        struct Case {
            int number;
            float sceneTime;
            MenuId next;
        };
        // Opening: the music's 3 s outlast the scene's 2 s; the others' 4 s the music.
        const Case cases[] = {{0, 3.0f, kMenuMainMenu}, {1, 4.0f, kMenuGame}, {6, 4.0f, kMenuCredits}};
        for (const Case& c : cases) {
            Enter(screen, c.number);
            GL_CHECK(!screen.IsStarted() && !screen.IsEnded());
            GL_CHECK(std::abs(screen.GetSceneTime().GetDuration() - c.sceneTime) < 1e-4f);
            SoundCue* music = screen.GetMusicCue();
            GL_CHECK(music != nullptr && music->GetEventId() == SoundIdToEvent(216 + c.number));
            GL_CHECK(music != nullptr && music->IsPlaying());
            GL_CHECK(IsSoundGroupLoaded(29 + c.number));
            const AnimPlayer* bones = BonePlayer(screen);
            GL_CHECK(bones != nullptr);
            // 0.375 s of start delay: 23 steps, then the step that starts the animations.
            while (g_step < 23) {
                ++g_step;
                screen.Update(kStep);
                GL_CHECK(!screen.IsStarted());
            }
            ++g_step;
            screen.Update(kStep);
            GL_CHECK(screen.IsStarted());
            GL_CHECK(bones != nullptr && bones->IsPlaying() && !bones->IsLooping() && bones->time == 0.0f);
            for (int i = 0; i < 60; ++i) {
                ++g_step;
                screen.Update(kStep);
            }
            // A binding started again at every step would still be near frame 0.
            GL_CHECK(bones != nullptr && std::abs(bones->time - 60.0f) < 1.5f);
            const int expected = 24 + static_cast<int>(c.sceneTime * 60.0f) + 22;
            int step = StepUntilSwitch(screen, 600);
            if (step < expected - 2 || step > expected + 2)
                std::printf("FAIL cutscene %d: switched at step %d, not about %d\n", c.number, step, expected);
            GL_CHECK(screen.IsEnded());
            GL_CHECK(!g_switches.empty() && g_switches.front().id == c.next);
            Leave(screen);
        }
    });
}

// Space, Return, Escape or the pad's accept end the scene in any phase: in
// the start delay the animations still start once, and the switch follows
// on the next update; later it follows at once. Every key is handled.
TEST_F(CutsceneScreenTest, ASkipInAnyPhaseLeavesForTheNextScreen) {
    Run([](CutsceneScreen& screen) {
        OnePad pads;
        pads.pad.id = 0;
        pads.pad.layout = kGamepadLayoutXbox;
        pads.pad.connected = 1;
        SetGamepadAccess(&pads);
        SetupGamepad(0);
        struct Case {
            InputEvent event;
            bool pad;
            int skipAt;  // steps after the start
            int switchAt;
        };
        const Case cases[] = {
            {Key(' '), false, 5, 25},  // still in the start delay: 23 steps, the start, then the switch
            {Key(13), false, 0, 25},   // before the first step
            {Key(27), false, 100, 101},
            {PadButton(0), true, 200, 201},
        };
        for (const Case& c : cases) {
            Enter(screen, 1);
            while (g_step < c.skipAt) {
                ++g_step;
                screen.Update(kStep);
            }
            GL_CHECK(c.pad ? screen.OnPadButtonDown(c.event) : screen.OnButtonDown(c.event));
            GL_CHECK(screen.IsEnded());
            int step = StepUntilSwitch(screen, 600);
            if (step != c.switchAt)
                std::printf("FAIL skip at %d: switched at step %d, not %d\n", c.skipAt, step, c.switchAt);
            GL_CHECK(screen.IsStarted());
            const AnimPlayer* bones = BonePlayer(screen);
            GL_CHECK(bones != nullptr && bones->IsPlaying());
            GL_CHECK(!g_switches.empty() && g_switches.front().id == kMenuGame);
            Leave(screen);
        }
        // Other keys and buttons are handled too, but skip nothing.
        Enter(screen, 1);
        GL_CHECK(screen.OnButtonDown(Key('x')));
        GL_CHECK(screen.OnPadButtonDown(PadButton(1)));
        GL_CHECK(!screen.IsEnded());
        Leave(screen);
        SetGamepadAccess(nullptr);
    });
}

// A number whose scene the data lack plays nothing and leaves at once, at
// the update of its start; outside the table no sound group is loaded.
TEST_F(CutsceneScreenTest, AMissingSceneMovesOnAtOnce) {
    Run([](CutsceneScreen& screen) {
        CutsceneScreen::SetCutscene(7);
        g_switches.clear();
        screen.Load();
        PumpLoads();
        GL_CHECK(screen.GetSceneResource() == nullptr);
        for (int slot = 29; slot <= 35; ++slot) GL_CHECK(!IsSoundGroupLoaded(slot));
        screen.Start();
        GL_CHECK(screen.IsStarted() && screen.IsEnded());
        GL_CHECK(screen.GetMusicCue() == nullptr);
        screen.Update(0.0f);
        GL_CHECK(g_switches.size() == 1 && g_switches[0].id == kMenuGame);
        screen.RenderOverlay(false);
        Leave(screen);
    });
}

// A second Load takes nothing again; Stop gives camera 0's node, the music
// and every pooled sound up and the nodes back; Unload the scene, the grime
// and the sound group.
TEST_F(CutsceneScreenTest, LoadsOnceAndGivesEverythingBack) {
    Run([](CutsceneScreen& screen) {
        CutsceneScreen::SetCutscene(0);
        screen.Load();
        PumpLoads();
        SceneResource* scene = screen.GetSceneResource();
        Material* grime = screen.GetGrime();
        GL_CHECK(scene != nullptr && grime != nullptr && grime->blendMode == 4);
        const int sceneRefs = scene != nullptr ? scene->refCount : 0;
        const int grimeRefs = grime != nullptr ? grime->refCount : 0;
        screen.Load();
        PumpLoads();
        GL_CHECK(screen.GetSceneResource() == scene && screen.GetGrime() == grime);
        GL_CHECK(scene != nullptr && scene->refCount == sceneRefs);
        GL_CHECK(grime != nullptr && grime->refCount == grimeRefs);

        screen.Start();
        SceneCameraNode* camera = screen.GetCameraNode();
        GL_CHECK(camera != nullptr && screen.GetModelNode() != nullptr);
        GetCamera(0)->SetSceneNode(camera);
        SoundCue* music = screen.GetMusicCue();
        SoundCue* other = SoundManager::Instance()->PlaySound(SoundIdToEvent(216), 1.0f);
        GL_CHECK(music != nullptr && other != nullptr);
        for (int i = 0; i < 5; ++i) screen.Update(kStep);
        GL_CHECK(music != nullptr && music->IsPlaying());
        screen.Stop();
        GL_CHECK(GetCamera(0)->GetSceneNode() == nullptr);
        GL_CHECK(screen.GetMusicCue() == nullptr);
        GL_CHECK(music != nullptr && !music->IsPlaying());
        GL_CHECK(other != nullptr && !other->IsPlaying());
        GL_CHECK(screen.GetModelNode() == nullptr && screen.GetCameraNode() == nullptr);

        GL_CHECK(IsSoundGroupLoaded(29));
        screen.Unload();
        GL_CHECK(screen.GetSceneResource() == nullptr && screen.GetGrime() == nullptr);
        GL_CHECK(!IsSoundGroupLoaded(29));
    });
}

// Nothing plays during the start delay; then every binding of the model
// node, its child, its material and skeleton and the camera plays its clip
// once from frame 0, and keeps playing on from there.
TEST_F(CutsceneScreenTest, StartsEveryBindingOfTheSceneOnceAfterTheStartDelay) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildSceneFile(EveryObjectAnimated(), &bytes, &error)) << error;
    m_temp.WriteFile("Models/Cutscenes/Level2.qzscn", bytes);
    ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    Run([](CutsceneScreen& screen) {
        Enter(screen, 2);
        SceneModelNode* box = screen.GetModelNode();
        SceneCameraNode* camera = screen.GetCameraNode();
        GL_CHECK(box != nullptr && camera != nullptr);
        if (box == nullptr || camera == nullptr) return;
        GL_CHECK(box->GetChildCount() == 1 && box->GetMaterialCount() == 1 && box->GetSkeleton() != nullptr);
        if (box->GetChildCount() != 1 || box->GetMaterialCount() != 1 || box->GetSkeleton() == nullptr) return;
        struct Played {
            const char* what;
            AnimBinding* binding;
            const char* clip;
        };
        const Played played[] = {
            {"model bones", box->FindAnimBinding(kAnimBones), "performance"},
            {"model transform", box->FindAnimBinding(kAnimTransform), "rise"},
            {"child visibility", box->GetChild(0)->FindAnimBinding(kAnimVisibility), "shown"},
            {"material alpha", box->GetMaterialEntry(0).material->FindAnimBinding(kAnimAlpha), "fade"},
            {"skeleton bones", box->GetSkeleton()->FindAnimBinding(kAnimBones), "performance"},
            {"camera transform", camera->FindAnimBinding(kAnimTransform), "dolly"},
        };
        for (const Played& p : played) {
            GL_CHECK(p.binding != nullptr);
            if (p.binding != nullptr && p.binding->player.IsPlaying()) std::printf("FAIL %s plays early\n", p.what);
        }
        while (!screen.IsStarted() && g_step < 100) {
            ++g_step;
            screen.Update(kStep);
        }
        for (int i = 0; i < 30; ++i) {
            ++g_step;
            screen.Update(kStep);
        }
        for (const Played& p : played) {
            if (p.binding == nullptr) continue;
            const AnimPlayer& player = p.binding->player;
            bool right = player.IsPlaying() && !player.IsLooping() && player.clip != nullptr &&
                         std::string(player.clip->name) == p.clip;
            // Started once: 30 steps on from frame 0 (the material's and the
            // skeleton's advance with their node).
            if (!right || std::abs(player.time - 30.0f) > 1.5f)
                std::printf("FAIL %s: playing %d, looping %d, frame %g\n", p.what, player.IsPlaying(),
                            player.IsLooping(), player.time);
        }
        Leave(screen);
    });
}

// While the menu music plays on into the cutscene, its frame update is the
// one that steps the sound layer: the scene's steps must not step it again.
TEST_F(CutsceneScreenTest, StepsTheSoundOnlyWhenTheFrameDidNot) {
    Run([](CutsceneScreen& screen) {
        auto layerSteps = [] {
            int steps = 0;
            for (const AudioJournalEntry& entry : AudioTestJournal())
                if (entry.call == AudioCall::kSystemStep) ++steps;
            AudioTestClearJournal();
            return steps;
        };
        Enter(screen, 0);
        for (bool music : {true, false}) {
            if (music) {
                StartMenuMusic();
                PrimeMenuMusic();
            }
            AudioTestSetJournal(true);
            UpdateFrameSound(kMenuCutscene, kStep);
            AudioTestClearJournal();
            screen.Update(kStep);
            GL_CHECK(layerSteps() == (music ? 0 : 1));
            AudioTestSetJournal(false);
            if (IsMenuMusicActive()) StopMenuMusic();
        }
        Leave(screen);
    });
}
