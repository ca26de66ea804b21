// The HUD's menus set up by Start for each kind of level, the setters, the
// banner and running display through a level, Restart and Stop, and the
// entry points outside the HUD's life.

#include <cmath>
#include <string>
#include <vector>

#include "game/levels/CharacterUnlocks.h"
#include "game/levels/LevelTable.h"
#include "game/levels/PlayerFacts.h"
#include "tests/game/ui/HudTestKit.h"

namespace {

// Plays the HUD through the fixture: a test makes a world and level current, calls the static Hud
// functions or steps Update in sixtieths of a second, then reads the result back from the built
// menus and from the shared HudData. Start takes its picture from global state (the save, the run
// record and the current world and level), so that state is prepared before Enter, which loads the
// files and calls Start. Animations and the banner's states move on through Update, so a check on
// what follows an animation steps first. StartCase is one row of the table behind the first test.
struct StartCase {
    const char* what;
    int world;
    int level;
    int keys;                         // the level's key total
    int treasure;                     // the level's treasure number, 0 for none
    bool palaceDone;                  // the world's key palace level completed
    int unlockedFirst;                // a character unlocked in the save before, -1 none
    std::vector<const char*> banner;  // visible on the start banner
    std::vector<const char*> bannerHidden;
    std::vector<const char*> collect;  // visible on the running display
    std::vector<const char*> collectHidden;
};

const char* const kCharacters[] = {"charNSR", "charDPL", "charGTF", "charHX", "charClg"};

void MarkCompleted(int world, int level) { SaveGame::MarkLevelCompleted(world, level, 1); }

}  // namespace

// Every visibility rule of Start in worlds 0 to 4, with the level's number
// and name.
TEST_F(HudTest, StartShowsWhatTheLevelHolds) {
    int palace0 = FindWorldSpecialLevel(0)->level;
    int palace3 = FindWorldSpecialLevel(3)->level;
    // The two key level rows use world 3, level 4 and differ by whether that world's palace is
    // completed. Were level 4 itself the palace, they would test the palace's own banner instead
    // of an ordinary level with keys.
    ASSERT_NE(palace3, 4);
    // The banner and the running display use the same element names but follow different rules.
    // With 2 keys in the level and the palace done, the banner shows keyFull while the running
    // display still shows keyEmpty, since no key is held in this run yet.
    const StartCase cases[] = {
        {"a plain level",
         0,
         1,
         0,
         0,
         false,
         -1,
         {"noOnline"},
         {"keyFull", "keyEmpty", "coinFull", "find", "boss", "keyPalace", "character", "charNSR", "charDPL", "charGTF",
          "charHX", "charClg", "online", "offline"},
         {"tagGold", "keyEmpty", "coinEmpty"},
         {"bossIcon", "tagKey", "keyFull", "tagCoin", "coinFull"}},
        {"the boss level", 1, 19, 0, 0, false, -1, {"boss"}, {"find", "keyPalace"}, {"bossIcon"}, {"tagGold"}},
        {"a key level, palace not done",
         3,
         4,
         2,
         0,
         false,
         -1,
         {"keyEmpty", "find"},
         {"keyFull", "coinFull"},
         {"tagKey", "keyEmpty"},
         {"keyFull", "tagCoin"}},
        {"a key level, palace done",
         3,
         4,
         2,
         0,
         true,
         -1,
         {"keyFull", "find"},
         {"keyEmpty"},
         {"tagKey", "keyEmpty"},
         {"keyFull"}},
        {"a treasure level",
         4,
         2,
         0,
         3,
         false,
         -1,
         {"coinFull", "find"},
         {"keyFull", "keyEmpty"},
         {"tagCoin", "coinEmpty"},
         {"coinFull", "tagKey"}},
        {"the key palace level", 0, palace0, 0, 0, false, -1, {"keyPalace"}, {"boss"}, {}, {}},
        {"a level that unlocks character 2",
         0,
         15,
         0,
         0,
         false,
         -1,
         {"character", "charNSR"},
         {"charDPL", "charGTF", "charHX", "charClg"},
         {},
         {}},
        {"a level whose character 4 is unlocked",
         2,
         14,
         0,
         0,
         false,
         4,
         {"charGTF"},
         {"character", "charNSR", "charDPL", "charHX", "charClg"},
         {},
         {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The save is global and is read anew for each row, otherwise the palace completed in the
        // fourth row or the character unlocked in the last would carry over to whatever follows
        // it.
        std::string save = SaveImageBuilder(1.0f, 1.0f).Build();
        ReadSaveGameImage(reinterpret_cast<const uint8_t*>(save.data()), *SaveGame::GetData());
        if (c.palaceDone) MarkCompleted(c.world, FindWorldSpecialLevel(c.world)->level);
        if (c.unlockedFirst >= 0) SaveGame::UnlockCharacter(c.unlockedFirst);
        // Fresh records drop the previous row's totals. The three setters must come before Enter,
        // because Start builds the menus from them.
        CreateRunRecords();
        GetRunRecord(0)->SetKeyTotal(c.keys);
        GetRunRecord(0)->SetTreasureIndex(c.treasure);
        GetRunRecord(0)->SetGoldTotal(37);
        Enter(c.world, c.level);
        for (const char* element : c.banner) EXPECT_TRUE(Visible(kHudStart, element)) << element;
        for (const char* element : c.bannerHidden) EXPECT_FALSE(Visible(kHudStart, element)) << element;
        for (const char* element : c.collect) EXPECT_TRUE(Visible(kHudCollect, element)) << element;
        for (const char* element : c.collectHidden) EXPECT_FALSE(Visible(kHudCollect, element)) << element;
        // Both numbers count from one on screen: the boss row's world 1, level 19 reads "2-20".
        EXPECT_EQ(Text(kHudStart, "LevelNum"), std::to_string(c.world + 1) + "-" + std::to_string(c.level + 1));
        EXPECT_EQ(Text(kHudStart, "LevelName"), GetLevelInfo(c.world, c.level).name);
        EXPECT_EQ(Text(kHudCollect, "totalGold"), "37");
        for (const char* element : {"score1", "score2", "numGold"}) EXPECT_EQ(Text(kHudCollect, element), "0");
        EXPECT_TRUE(Visible(kHudMode, "Hyper"));
        EXPECT_FALSE(Visible(kHudMode, "Extra"));
        EXPECT_TRUE(Playing(kHudMode, "Mode"));
        EXPECT_TRUE(Playing(kHudStart, "Intro"));
        // The menus are taken down before the next row changes the save and the records, so each
        // row sees menus built by its own Start.
        Hud::Stop();
    }
}

// A main world whose registry is closed has no level: the banner names none.
TEST_F(HudTest, StartWithoutAnOpenWorldNamesNoLevel) {
    // The steps of Enter are written out here, leaving out the level index. The world index stays
    // 2 after the registry closes, which gives the "3"; the "0" is what a level index of -1 gives
    // when counted from one.
    SetCurrentWorldIndex(2);
    CloseWorldRegistry();
    Hud::Load();
    m_dir->Pump();
    Hud::Start();
    EXPECT_EQ(Text(kHudStart, "LevelName"), "");
    EXPECT_EQ(Text(kHudStart, "LevelNum"), "3-0");
    // The registry is opened again so that the fixture's TearDown closes an open one, as it does
    // after the other tests.
    OpenWorldRegistry();
}

// A held treasure (a restart after taking it) shows the full coin at once.
TEST_F(HudTest, ATreasureHeldAtStartShowsTheFullCoin) {
    GetRunRecord(0)->SetTreasureIndex(2);
    // The points recorded for the treasure bonus are what marks the treasure as held; the treasure
    // number alone leaves the coin empty, as the treasure row of the first test shows.
    GetRunRecord(0)->AddBonusPoints(kBonusTreasure, 500);
    Enter(1, 3);
    EXPECT_TRUE(Visible(kHudCollect, "coinFull"));
    EXPECT_FALSE(Visible(kHudCollect, "coinEmpty"));
}

// The setters change the menus for player 0 only; every player's values are
// still recorded.
TEST_F(HudTest, SettersActForPlayerZeroOnly) {
    Enter(0, 2);
    for (int player = 1; player < kPlayerCount; ++player) {
        Hud::SetScore(player, 5000);
        Hud::SetGold(player, 9);
        Hud::SetKeys(player, 1);
        Hud::SetCoin(player, true);
        // Mode 4 would show Ultra if it reached the menu, which is why that element is checked
        // below.
        Hud::SetMode(player, 4);
        EXPECT_EQ(Hud::GetShown(player).score, 5000);
    }
    // These are still the values Start put there for player 0, so nothing from the other players'
    // calls has leaked into the shared menus.
    EXPECT_EQ(Text(kHudCollect, "score1"), "0");
    EXPECT_EQ(Text(kHudCollect, "numGold"), "0");
    EXPECT_FALSE(Visible(kHudCollect, "keyFull"));
    EXPECT_FALSE(Visible(kHudCollect, "coinFull"));
    EXPECT_FALSE(Visible(kHudMode, "Ultra"));

    Hud::SetScore(0, 1234567);
    // Two text widgets carry the same score, so both must be written on every change.
    EXPECT_EQ(Text(kHudCollect, "score1"), "1,234,567");
    EXPECT_EQ(Text(kHudCollect, "score2"), "1,234,567");
    Hud::SetGold(0, 12);
    EXPECT_EQ(Text(kHudCollect, "numGold"), "12");
    Hud::SetKeys(0, 1);
    EXPECT_TRUE(Visible(kHudCollect, "keyFull"));
    EXPECT_FALSE(Visible(kHudCollect, "keyEmpty"));
    // Going back to no keys must undo the swap: exactly one of the pair keyFull and keyEmpty is
    // visible at a time.
    Hud::SetKeys(0, 0);
    EXPECT_FALSE(Visible(kHudCollect, "keyFull"));
    EXPECT_TRUE(Visible(kHudCollect, "keyEmpty"));
    Hud::SetCoin(0, true);
    EXPECT_TRUE(Visible(kHudCollect, "coinFull"));
    EXPECT_FALSE(Visible(kHudCollect, "coinEmpty"));
}

// The retro HUD shows the score without separators, the gold and the lives.
TEST_F(HudTest, TheRetroHudShowsPlainNumbersAndLives) {
    for (int world : {5, 6}) {
        SCOPED_TRACE(world);
        Enter(world, 7);
        EXPECT_EQ(Text(kHudRetro, "score"), "0");
        EXPECT_EQ(Text(kHudRetro, "numGold"), "0");
        EXPECT_FALSE(Visible(kHudRetro, "retroWin"));
        EXPECT_FALSE(Visible(kHudRetro, "retroLose"));
        Hud::SetScore(0, 1234567);
        EXPECT_EQ(Text(kHudRetro, "score"), "1234567");
        EXPECT_EQ(Text(kHudCollect, "score1"), "0") << "the running display is not the retro worlds'";
        Hud::SetGold(0, 7);
        EXPECT_EQ(Text(kHudRetro, "numGold"), "7");
        // Life n, counted from 0, is visible when the lives exceed n: 2 lives show life1 and life2
        // and hide life3. The row of 5 checks that more lives than icons simply shows all three.
        const struct {
            int lives;
            bool shown[3];
        } lives[] = {
            {3, {true, true, true}}, {2, {true, true, false}}, {0, {false, false, false}}, {5, {true, true, true}}};
        for (const auto& row : lives) {
            Hud::SetLives(0, row.lives);
            for (int n = 0; n < 3; ++n)
                EXPECT_EQ(Visible(kHudRetro, ("life" + std::to_string(n + 1)).c_str()), row.shown[n])
                    << row.lives << " lives, life" << n + 1;
        }
        // The last row left player 0 with 5 lives, so life1 is visible; a 0 wrongly applied from
        // player 1 would hide it.
        Hud::SetLives(1, 0);
        EXPECT_TRUE(Visible(kHudRetro, "life1")) << "player 1's lives are not shown";
        Hud::Stop();
    }
}

// Each mode level shows its one element (none at 0) and restarts "Mode".
TEST_F(HudTest, SetModeShowsOneElementAndRestartsTheAnimation) {
    Enter(2, 3);
    const char* const elements[] = {"Hyper", "Mega", "Super", "Ultra", "Extra"};
    // The pointer is kept over the whole loop because SetMode rewinds the animation of the
    // existing menu and does not build a new one.
    MenuAnimation* mode = MenuOf(kHudMode)->FindAnimation("Mode");
    for (uint32_t level = 0; level <= 5; ++level) {
        // Five steps move the animation off its first frame. Without them a time of 0 after
        // SetMode would prove no restart.
        Step(5);
        ASSERT_GT(mode->time, 0.0f);
        Hud::SetMode(0, level);
        for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Visible(kHudMode, elements[i]), level == i + 1) << level;
        EXPECT_TRUE(Playing(kHudMode, "Mode")) << level;
        EXPECT_EQ(mode->time, 0.0f) << "from its first frame at level " << level;
        EXPECT_EQ(mode->looping, 0);
    }
    Step(30);
    EXPECT_FALSE(Playing(kHudMode, "Mode")) << "played once";
}

// The banner plays Intro, loops Idle, leaves with Outro on the ninth beat;
// then the running display comes in and loops Idle, a bonus returns to it,
// and the level end plays its Outro.
TEST_F(HudTest, TheBannerGivesWayToTheRunningDisplay) {
    Enter(0, 4);
    HudData& hud = GetHudData();
    EXPECT_EQ(hud.startState, 1);
    EXPECT_FALSE(hud.collectShown);
    EXPECT_EQ(StepUntil([] { return !Playing(kHudStart, "Intro"); }), 22) << "ends past its 21 frames";
    // The banner's state is checked one update after the Intro stopped, which gives Update the
    // chance to start Idle.
    Step();
    EXPECT_EQ(hud.startState, 2);
    EXPECT_TRUE(Looping(kHudStart, "Idle"));
    // Over three seconds pass without a change: the banner has no time limit of its own and leaves
    // when PlayStartOutro is called.
    Step(200);
    EXPECT_TRUE(Looping(kHudStart, "Idle"));
    EXPECT_FALSE(hud.collectShown) << "the running display waits for the banner";

    Hud::PlayStartOutro();
    EXPECT_EQ(hud.startState, 3);
    EXPECT_FALSE(Playing(kHudStart, "Idle"));
    EXPECT_TRUE(Playing(kHudStart, "Outro"));
    // startState runs 1 intro, 2 idle, 3 outro, 0 gone. StepUntil gives up silently after 600
    // steps, so the checks after it are what catches a banner that never leaves. The running
    // display must already be in its intro on the update that ends the banner.
    StepUntil([&] { return hud.startState == 0; });
    EXPECT_TRUE(hud.collectShown);
    EXPECT_EQ(hud.collectState, 1);
    EXPECT_TRUE(Playing(kHudCollect, "Intro"));
    StepUntil([&] { return hud.collectState == 2; });
    EXPECT_TRUE(Looping(kHudCollect, "Idle"));

    // collectState runs 1 intro, 2 idle, 3 outro, 4 bonus. Rank 2 picks the third element,
    // loopAwesome, and the other bonus elements must be hidden because they share one menu.
    Hud::ShowLoopBonus(2);
    EXPECT_EQ(hud.collectState, 4);
    EXPECT_FALSE(Playing(kHudCollect, "Idle"));
    const char* const loops[] = {"loopGood", "loopGreat", "loopAwesome", "loopPerfect", "dance"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Visible(kHudCollect, loops[i]), i == 2) << loops[i];
    EXPECT_LE(StepUntil([&] { return hud.collectState == 2; }), 62);
    EXPECT_TRUE(Looping(kHudCollect, "Idle"));

    // The dance element is the last in the list, after the four loop ranks 0 to 3, and it must
    // also hide the loopAwesome left from the bonus before.
    Hud::ShowDanceBonus(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Visible(kHudCollect, loops[i]), i == 4) << loops[i];
    EXPECT_EQ(hud.collectState, 4);
    StepUntil([&] { return hud.collectState == 2; });
    EXPECT_TRUE(Looping(kHudCollect, "Idle"));

    // Rank 4 is one past the loop elements. It must not fall through to the dance element, and the
    // idle loop goes on undisturbed.
    Hud::ShowLoopBonus(4);
    EXPECT_EQ(hud.collectState, 2) << "rank 4 shows nothing";
    Hud::PlayCollectOutro(1);
    EXPECT_EQ(hud.collectState, 2) << "player 1's level end";
    Hud::PlayCollectOutro(0);
    EXPECT_EQ(hud.collectState, 3);
    EXPECT_TRUE(Playing(kHudCollect, "Outro"));
    Step(100);
    EXPECT_EQ(hud.collectState, 3) << "nothing follows the outro";
}

// Restart builds every menu anew and sets it up again: what the run showed
// is gone, the banner plays its intro and the prompts are deleted.
TEST_F(HudTest, RestartRebuildsEveryMenu) {
    Enter(0, 4);
    Hud::PlayStartOutro();
    // Waiting for the running display's idle puts the run well past its start, so that Restart has
    // something to undo in both the banner and the display.
    StepUntil([] { return GetHudData().collectState == 2; });
    Hud::SetScore(0, 4321);
    Hud::SetKeys(0, 1);
    Hud::ShowCheckpoint();
    Hud::ShowRewardPopup(3);
    MenuResource* prompt = LoadPrompt("Menus/TutJump.qzmenu");
    Hud::ShowTutorialPrompt(prompt);
    // These asserts make sure the prompt and the reward text are really there; otherwise the
    // checks that they are gone after Restart would pass without meaning anything.
    ASSERT_NE(GetHudData().prompts[0].menu, nullptr);
    ASSERT_EQ(Text(kHudReward, "rewardBody"), "Get a Perfect+!");

    Hud::Restart();
    HudData& hud = GetHudData();
    for (int i = 0; i < kHudResourceCount; ++i) {
        // Head scores have a menu for each slot in HudData's headScores, so their resource has no
        // entry of its own to check here.
        if (i == kHudHeadScores) continue;
        ASSERT_NE(MenuOf(i), nullptr) << i;
    }
    EXPECT_EQ(Text(kHudCollect, "score1"), "0");
    EXPECT_FALSE(Visible(kHudCollect, "keyFull"));
    EXPECT_EQ(hud.startState, 1);
    EXPECT_FALSE(hud.collectShown);
    EXPECT_TRUE(Playing(kHudStart, "Intro"));
    EXPECT_EQ(hud.checkpointShowing, 0);
    EXPECT_EQ(hud.rewardState, 0);
    EXPECT_EQ(Text(kHudReward, "rewardBody"), "") << "a new reward popup";
    EXPECT_FALSE(Playing(kHudCheckpoint, "intro"));
    for (const HudTutorialPrompt& slot : hud.prompts) EXPECT_EQ(slot.menu, nullptr);
    // The HUD deleted the menu it made from the prompt, while the resource loaded by the test is
    // still the test's to release.
    prompt->Release();
}

// Outside the HUD's life every entry point leaves the menus alone (there are
// none) and does not crash; what was asked is still recorded.
TEST_F(HudTest, EntryPointsOutsideTheHudsLifeOnlyRecord) {
    SetCurrentWorldIndex(0);
    SetCurrentLevelIndex(3);
    MenuResource* prompt = LoadPrompt("Menus/TutJump.qzmenu");
    // The same calls run in three phases: before Load, loaded but not started, and after Stop.
    // They must not depend on what an earlier phase left behind.
    auto callEverything = [&] {
        Hud::SetScore(0, 100);
        Hud::SetGold(0, 2);
        Hud::SetCoin(0, true);
        Hud::SetKeys(0, 1);
        Hud::SetMode(0, 3);
        Hud::SetLives(0, 2);
        Hud::PlayStartOutro();
        Hud::PlayCollectOutro(0);
        Hud::SetRetroWinCounts(3, 4);
        Hud::ShowRetroResult(true);
        Hud::ShowScorePopup(0, 50);
        Hud::ShowHeadScore(50, Vector4(0, 0, 0, 0));
        Hud::ShowRewardPopup(0);
        Hud::ShowCostumePopup(0, 1);
        Hud::ShowCheckpoint();
        Hud::ShowTargetBonus(6);
        Hud::ShowLoopBonus(1);
        Hud::ShowDanceBonus(0);
        Hud::ShowTutorialPrompt(prompt);
        Hud::SetTutorialPromptPosition(prompt, 10, 20);
        Hud::UpdateHeadScorePositions(0);
        Hud::Update(kHudStep);
        // Without a result animation the retro result counts as done, so code waiting on it is not
        // held up forever.
        EXPECT_TRUE(Hud::IsRetroResultDone());
        EXPECT_EQ(GetRetroHudMenu(), nullptr);
    };
    SCOPED_TRACE("before Load");
    callEverything();
    Hud::Load();
    m_dir->Pump();
    SCOPED_TRACE("loaded, not started");
    callEverything();
    // Start builds the menus and Stop takes them down again, so the third round meets a HUD that
    // once had menus and must not touch the old ones.
    Hud::Start();
    Hud::Stop();
    SCOPED_TRACE("after Stop");
    callEverything();
    HudData& hud = GetHudData();
    for (Menu* menu : hud.menus) EXPECT_EQ(menu, nullptr);
    for (const HudHeadScore& slot : hud.headScores) EXPECT_EQ(slot.menu, nullptr);
    for (const HudTutorialPrompt& slot : hud.prompts) EXPECT_EQ(slot.menu, nullptr);
    EXPECT_EQ(hud.resultAnimation, nullptr);
    EXPECT_EQ(hud.targetAnimation, nullptr);
    EXPECT_EQ(Hud::GetShown(0).score, 100);
    // One popup, one prompt and one checkpoint are asked for in each of the three rounds. The
    // counts reach 3 because Load, Start and Stop leave the records alone, as opposed to
    // ClearShown and ClearLevelEndShown in SetUp.
    EXPECT_EQ(Hud::GetShown(0).popupCount, 3);
    EXPECT_EQ(Hud::GetTutorialPromptShown().openCount, 3);
    EXPECT_EQ(Hud::GetLevelEndShown().checkpoints, 3);
    prompt->Release();
}

// A retro HUD whose root has no width or height is drawn unscaled rather
// than at an infinite scale; one of 854 x 480 fills the screen.
TEST_F(HudTest, TheRetroRootScalesOnlyWithASize) {
    // The target is 1280 x 720, so 854 x 480 gives about 1.499 across and 1.5 down. One unusable
    // side cancels both scales: 854 x 0 keeps x at 1 as well, so the picture is not stretched in
    // one direction. A negative width counts as no size.
    const struct {
        float width, height;
        float scaleX, scaleY;
    } cases[] = {{854, 480, 1280.0f / 854, 1.5f}, {0, 480, 1, 1}, {854, 0, 1, 1}, {0, 0, 1, 1}, {-10, 480, 1, 1}};
    for (const auto& c : cases) {
        // Each row works on its own copy of the definition. Widget 0 is the root, and its size
        // must be set before the menu is built from it.
        MenuFileDef def = WithoutMaterials(RetroHudMenu());
        def.widgets[0].width = c.width;
        def.widgets[0].height = c.height;
        BuiltMenu menu(def);
        ScaleRetroHudToScreen(menu.menu);
        const Transform& transform = menu->GetRoot()->transform;
        EXPECT_FLOAT_EQ(transform.scale.x, c.scaleX) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(transform.scale.y, c.scaleY) << c.width << " x " << c.height;
        EXPECT_TRUE(std::isfinite(transform.scale.x) && std::isfinite(transform.scale.y));
    }
    // A missing menu is accepted and nothing is done; the check is that the call returns.
    ScaleRetroHudToScreen(nullptr);
}
