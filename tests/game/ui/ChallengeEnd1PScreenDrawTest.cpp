// The level results screen on the demo data's results menu: what Start
// lays out for a run, the perfect step's banners and sounds, and the drawn
// screen read back from the window.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ChallengeEnd1PScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ProceduralImage.h"
#include "game/zavuzi/CharacterList.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Each test passes its body to Run, which brings up the renderer, the menu system, the resource
// pools and the sound manager, hands over a loaded screen and then takes everything down in
// reverse. The bodies fill player 0's run record first and call Start afterwards, since Start lays
// out the rows from it. They then look at widgets by name, at the recorded sounds or at the
// pixels. The recorded sounds and the mode level are globals, so a value left by one case is seen
// by the next.
constexpr float kStep = 1.0f / 60.0f;

std::vector<int> g_sounds;
void RecordSound(const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); }
// Takes a sound id and compares by event index, which is what RecordSound stores.
int Count(SoundId sound) {
    int count = 0;
    for (int event : g_sounds) count += event == SoundIdToEvent(sound) ? 1 : 0;
    return count;
}

// Level 1 means no pluses and level 5 all four, so a run without pluses needs the 1 it starts
// with.
uint32_t g_modeLevel = 1;
bool ModeLevelOf(int, uint32_t* level) {
    *level = g_modeLevel;
    return true;
}
bool OnlyPlayer0(int player) { return player == 0; }

bool Visible(Menu* menu, const char* name) {
    Widget* widget = menu->FindWidget(name);
    // A missing widget is printed, because the result alone would look the same as a hidden one.
    if (widget == nullptr) std::printf("FAIL no widget %s\n", name);
    return widget != nullptr && !widget->IsHidden();
}

std::string TextOf(Menu* menu, const char* name) {
    auto* text = dynamic_cast<TextWidget*>(menu->FindWidget(name));
    // The marker covers a missing widget as well as one that is not a text, and equals none of the
    // expected texts.
    return text != nullptr ? std::string(text->GetText()) : std::string("<none>");
}

void UpdateUntil(ChallengeEnd1PScreen& screen, ResultsStep step) {
    // Gives up silently after 3000 steps, 50 seconds of screen time, so the caller has to check
    // the step it got.
    for (int i = 0; i < 3000 && screen.GetStep() != step; ++i) screen.Update(kStep);
}

class ChallengeEnd1PScreenDrawTest : public DemoDataTest {
protected:
    void Run(const std::function<void(ChallengeEnd1PScreen&)>& body) {
        std::string dir = m_temp.Path();
        ExpectCleanGLRun(RunWithGL([&] {
            StartRenderer(dir, false);
            FontResource::RegisterType();
            AnimResource::RegisterType();
            InitMenuSystem();
            // Has to come before the screen loads its menu: characterCard is later expected to be
            // a ProceduralImage, which is created through this registration.
            RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
            Widget::ForgetScreenReferenceRect();
            CreateGameResourcePools();
            LoadCharacterList();
            SoundManager::Create();
            SoundManager::SetPlayObserver(RecordSound);
            // A copy of all the facts, put back after the run, so the two hooks set here do not
            // reach other tests.
            PlayerFacts saved = EditPlayerFacts();
            EditPlayerFacts().getModeLevel = ModeLevelOf;
            EditPlayerFacts().isActive = OnlyPlayer0;
            ResetSaveGameDefaults();
            OpenWorldRegistry();
            SetCurrentWorldIndex(0);
            SetCurrentLevelIndex(3);
            CreateRunRecords();
            {
                // The inner block makes the screen's destructor run before the records, the pools,
                // the menu system and the renderer go down.
                ChallengeEnd1PScreen screen;
                screen.Init();
                PumpLoads();
                body(screen);
                screen.Stop();
                screen.Shutdown();
                // Finishes what Shutdown may have left queued while the resource types and the
                // renderer still exist.
                PumpLoads();
            }
            DestroyRunRecords();
            SetCurrentWorldIndex(-1);
            CloseWorldRegistry();
            EditPlayerFacts() = saved;
            SoundManager::SetPlayObserver(nullptr);
            SoundManager::Destroy();
            UnloadCharacterList();
            DestroyGameResourcePools();
            ShutdownMenuSystem();
            AnimResource::UnregisterType();
            FontResource::UnregisterType();
            StopRenderer();
        }));
    }
};

}  // namespace

// The rows Start shows for the run, the world and the level.
TEST_F(ChallengeEnd1PScreenDrawTest, StartShowsTheRowsOfTheRun) {
    Run([](ChallengeEnd1PScreen& screen) {
        const struct {
            int world;
            int level;
            int32_t treasureIndex;
            int32_t keyTotal;
            bool specialDone;
            bool checkpoint;
            bool alternateExit;
            // Expected text of the plus total: 4 in worlds 0 and 2, 0 in worlds 5 and 6.
            const char* totalPlus;
        } cases[] = {
            {0, 3, 0, 0, false, false, false, "4"}, {0, 3, 2, 1, false, true, true, "4"},
            {2, 7, 1, 1, true, false, false, "4"},  {0, 19, 0, 0, false, true, false, "4"},
            {5, 4, 0, 0, false, false, false, "0"}, {6, 4, 3, 0, false, false, false, "0"},
        };
        for (const auto& c : cases) {
            std::printf("case world %d level %d\n", c.world, c.level);
            // New records and default save data for each case, or a special level completed in one
            // case would unlock the key row of the next.
            DestroyRunRecords();
            CreateRunRecords();
            ResetSaveGameDefaults();
            SetCurrentWorldIndex(c.world);
            SetCurrentLevelIndex(c.level);
            SetAlternateExitTaken(c.alternateExit);
            // Only totals are set and nothing is collected, so the counters have to start as "0"
            // of 12 gold and the "None" variants have to show.
            RunRecord* record = GetRunRecord(0);
            record->SetGoldTotal(12);
            record->SetTreasureIndex(c.treasureIndex);
            record->SetKeyTotal(c.keyTotal);
            record->SetCheckpointReached(c.checkpoint);
            // The special level is looked up for the case's world. Completing it is what turns the
            // key row from keyLocked to keyEmpty.
            if (c.specialDone) SaveGame::MarkLevelCompleted(c.world, FindWorldSpecialLevel(c.world)->level, 0);
            screen.Start();
            Menu* menu = screen.GetMenu();
            GL_CHECK(menu != nullptr);
            // Leaves the whole body, since every check below goes through the menu.
            if (menu == nullptr) return;
            // Level 19 is the boss level: its own row takes the place of the gold and plus rows.
            const bool boss = c.level == 19;
            GL_CHECK_EQ(Visible(menu, "gold"), !boss);
            GL_CHECK_EQ(Visible(menu, "pluses"), !boss);
            GL_CHECK_EQ(Visible(menu, "boss"), boss);
            GL_CHECK(Visible(menu, "goldNone") && !Visible(menu, "goldSome"));
            GL_CHECK(Visible(menu, "plusNone") && !Visible(menu, "plusSome"));
            GL_CHECK(TextOf(menu, "numGold") == "0" && TextOf(menu, "totalGold") == "12");
            GL_CHECK(TextOf(menu, "numPlus") == "0" && TextOf(menu, "totalPlus") == c.totalPlus);
            GL_CHECK_EQ(Visible(menu, "treasure"), c.treasureIndex > 0);
            // Checked in every case, even when the treasure row around them is hidden: the picture
            // and the check mark have their own state.
            GL_CHECK(Visible(menu, "treasurePic") && !Visible(menu, "treasureCheck"));
            GL_CHECK_EQ(Visible(menu, "key"), c.keyTotal > 0);
            // Goes by the special level alone and not by keyTotal. keyFull stays hidden either way
            // because the run holds no key.
            GL_CHECK_EQ(Visible(menu, "keyLocked"), !c.specialDone);
            GL_CHECK_EQ(Visible(menu, "keyEmpty"), c.specialDone);
            GL_CHECK(!Visible(menu, "keyFull"));
            GL_CHECK(TextOf(menu, "score") == "0");
            GL_CHECK_EQ(Visible(menu, "alternateExit"), c.alternateExit);
            GL_CHECK(!Visible(menu, "perfect") && !Visible(menu, "perfectPlus"));
            // The bonus shows for a run that did not reach the checkpoint, hence the negation.
            GL_CHECK_EQ(Visible(menu, "checkpointBonus"), !c.checkpoint);
            GL_CHECK(!Visible(menu, "leaderboardText") && !Visible(menu, "leaderboardButton1") &&
                     !Visible(menu, "leaderboardButton2"));
            const MenuAnimation* board = menu->FindAnimation("leaderboardOutro");
            // Standing at its last frame means the leaderboard part is already in its outro's end
            // state when the screen opens.
            GL_CHECK(board != nullptr && board->time == static_cast<float>(board->length));
            GL_CHECK(menu->IsAnimationPlaying("intro"));
            GL_CHECK(Visible(menu, "buttonsDefault") && !Visible(menu, "buttonsController"));
            auto* card = dynamic_cast<ProceduralImage*>(menu->FindWidget("characterCard"));
            // The name is checked for null before strcmp, which must not be given a null pointer.
            GL_CHECK(card != nullptr && card->GetCurrentKey() == 0 && card->GetImageName(0) != nullptr &&
                     std::strcmp(card->GetImageName(0), "Graphics/cards/MarshalGlimmer.qztex") == 0);
            screen.OnInputModeChanged(false);
            GL_CHECK(!Visible(menu, "buttonsDefault") && Visible(menu, "buttonsController"));
            screen.Stop();
        }
    });
}

// The perfect step plays sound 0 with its banner; a perfect+ run shows the
// second banner and plays 203 once its animation reaches frame 23.
TEST_F(ChallengeEnd1PScreenDrawTest, PerfectStepPlaysItsBannersAndSounds) {
    Run([](ChallengeEnd1PScreen& screen) {
        for (bool plus : {false, true}) {
            std::printf("case %s\n", plus ? "perfect+" : "perfect");
            DestroyRunRecords();
            CreateRunRecords();
            g_modeLevel = 5;
            RunRecord* record = GetRunRecord(0);
            // All gold, 4 of 4, together with mode level 5 makes the run perfect. The target
            // offset then decides: 0.5 gives perfect+, 3 only perfect.
            record->SetGoldTotal(4);
            record->SetGold(4);
            record->SetTargetOffset(plus ? 0.5f : 3.0f);
            screen.Start();
            UpdateUntil(screen, kResultsPerfect);
            Menu* menu = screen.GetMenu();
            GL_CHECK(screen.GetStep() == kResultsPerfect);
            GL_CHECK(Visible(menu, "perfect"));
            GL_CHECK_EQ(Visible(menu, "perfectPlus"), plus);
            GL_CHECK_EQ(menu->IsAnimationPlaying("perfect"), !plus);
            GL_CHECK_EQ(menu->IsAnimationPlaying("perfectPlus"), plus);
            GL_CHECK_EQ(Count(0), 1);
            // Also serves the next case: the sound 0 counted above is dropped, so the second run
            // again finds exactly one.
            g_sounds.clear();
            int updates = 0;
            // Stops at the first 203 or after 60 updates, one second. The perfect run is meant to
            // go through all 60 without hearing it.
            while (updates < 60 && Count(203) == 0) {
                screen.Update(kStep);
                ++updates;
            }
            if (plus) {
                // At one frame per update, frame 23 is reached in update 23. One more is allowed
                // for rounding in the summed time.
                GL_CHECK(updates >= 23 && updates <= 24);
                // Another second of updates, to show that the sound plays once and not again on
                // each later frame.
                for (int i = 0; i < 60; ++i) screen.Update(kStep);
                GL_CHECK_EQ(Count(203), 1);
            } else {
                GL_CHECK_EQ(Count(203), 0);
            }
            screen.Stop();
        }
        // The global outlives this test, and the rows test expects a run with no pluses.
        g_modeLevel = 1;
    });
}

// Drawn into the window, the screen shows its backdrop and, once its
// texture has arrived, the character card.
TEST_F(ChallengeEnd1PScreenDrawTest, DrawsTheResultsOfTheDemoLevel) {
    Run([](ChallengeEnd1PScreen& screen) {
        GetRunRecord(0)->SetGoldTotal(5);
        screen.Start();
        // Start comes first, then the loads: the card's texture has to be there before the frame
        // is drawn.
        PumpLoads();
        for (int i = 0; i < 30; ++i) screen.Update(kStep);
        RenderBeginFrame();
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        // Black lies outside the tolerance of both colours counted below, so pixels the screen
        // leaves undrawn count for neither.
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        screen.RenderOverlay(false);
        // Hands any drawing the device still holds to GL, so that glReadPixels sees the finished
        // picture.
        device->Flush();
        // Four bytes per pixel for the whole window. Static keeps the buffer off the stack.
        static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        RenderEndFrame();
        int backdrop = 0;
        int card = 0;
        for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
            const uint8_t* p = pixels + 4 * i;
            // Each channel may be off by 2 to allow for rounding in the drawing, and alpha is
            // ignored. A pixel of 17, 71, 41 still counts as backdrop, one of 19, 72, 40 does not.
            if (std::abs(p[0] - 16) <= 2 && std::abs(p[1] - 72) <= 2 && std::abs(p[2] - 40) <= 2) ++backdrop;
            if (std::abs(p[0] - 230) <= 2 && std::abs(p[1] - 150) <= 2 && std::abs(p[2] - 40) <= 2) ++card;
        }
        const int whole = kGLTestWindowSize * kGLTestWindowSize;
        // The backdrop has to fill more than half the window, while a single matching pixel is
        // enough for the card. The counts are printed only on failure.
        GL_CHECK(backdrop > whole / 2);
        GL_CHECK(card > 0);
        if (backdrop <= whole / 2 || card == 0) std::printf("backdrop %d, card %d of %d\n", backdrop, card, whole);
    });
}
