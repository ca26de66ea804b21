// The HUD's popups and prompts: head scores in their five slots, the reward
// and costume popups, the checkpoint banner, the target bonus with its two
// sounds and the tutorial prompts with their button hints.

#include <string>
#include <vector>

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/ui/HudTestKit.h"

namespace {

int BusyHeadScores() {
    int busy = 0;
    for (const HudHeadScore& slot : GetHudData().headScores) busy += slot.menu != nullptr ? 1 : 0;
    return busy;
}

int BusyPrompts() {
    int busy = 0;
    for (const HudTutorialPrompt& slot : GetHudData().prompts) busy += slot.menu != nullptr ? 1 : 0;
    return busy;
}

}  // namespace

// The points go into the element of the current world only, with commas;
// none for 0 or less; a sixth while five play is dropped; each slot frees
// itself when its intro ends.
TEST_F(HudTest, HeadScoresFillFiveSlotsInOrder) {
    Enter(2, 5);
    Hud::ShowHeadScore(0, Vector4(1, 2, 3, 0));
    Hud::ShowHeadScore(-5, Vector4(1, 2, 3, 0));
    EXPECT_EQ(BusyHeadScores(), 0);

    Hud::ShowHeadScore(1500, Vector4(4, 5, 6, 0));
    HudHeadScore& first = GetHudData().headScores[0];
    ASSERT_NE(first.menu, nullptr);
    const char* const worlds[] = {"world1", "world2", "world3", "world4", "world5"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(first.menu, worlds[i]), i == 2 ? "1,500" : "") << worlds[i];
    EXPECT_EQ(first.showing, 1);
    EXPECT_EQ(first.worldPosition.y, 5.0f);
    EXPECT_TRUE(first.menu->IsAnimationPlaying("intro"));

    Step(10);
    for (int i = 0; i < 5; ++i) Hud::ShowHeadScore(100 + i, Vector4(0, 0, 0, 0));
    EXPECT_EQ(BusyHeadScores(), 5);
    EXPECT_EQ(Text(GetHudData().headScores[4].menu, "world3"), "103") << "the sixth was dropped";
    StepUntil([&] { return first.menu == nullptr; });
    EXPECT_EQ(BusyHeadScores(), 4) << "the first intro ends first";
    Hud::ShowHeadScore(7, Vector4(0, 0, 0, 0));
    EXPECT_EQ(Text(GetHudData().headScores[0].menu, "world3"), "7") << "the freed slot is taken first";
    StepUntil([] { return BusyHeadScores() == 0; });
    EXPECT_EQ(BusyHeadScores(), 0);
}

// A runner's points rise 1.5 above the top of its box, where it stands.
TEST_F(HudTest, AScorePopupRisesAboveTheRunner) {
    Enter(1, 6);
    GetPlayerObject(2).SetPosition2D(12.0f, 3.0f);
    Hud::ShowScorePopup(2, 0);
    EXPECT_EQ(GetHudData().headScores[0].menu, nullptr);
    Hud::ShowScorePopup(2, 250);
    const HudHeadScore& slot = GetHudData().headScores[0];
    ASSERT_NE(slot.menu, nullptr);
    float bounds[4];
    GetPlayerObject(2).GetAnimBounds(bounds);
    EXPECT_EQ(slot.worldPosition.x, 12.0f);
    EXPECT_FLOAT_EQ(slot.worldPosition.y, 3.0f + bounds[3] + 1.5f);
    EXPECT_EQ(Text(slot.menu, "world2"), "250");
    EXPECT_EQ(Hud::GetShown(2).popupCount, 2);
    EXPECT_EQ(Hud::GetShown(2).popupPoints, 250);
}

// In the retro worlds head scores are made with empty texts but never
// updated; Stop frees them, and Unload too after a restart left them.
TEST_F(HudTest, HeadScoresOfTheRetroWorldsEndWithStop) {
    Enter(5, 0);
    for (int i = 0; i < 3; ++i) Hud::ShowHeadScore(250, Vector4(0, 0, 0, 0));
    HudHeadScore& first = GetHudData().headScores[0];
    ASSERT_NE(first.menu, nullptr);
    for (const char* world : {"world1", "world2", "world3", "world4", "world5"}) EXPECT_EQ(Text(first.menu, world), "");
    Step(600);
    EXPECT_EQ(BusyHeadScores(), 3) << "not updated in the retro worlds";
    Hud::Stop();
    EXPECT_EQ(BusyHeadScores(), 0);

    Enter(0, 1);
    Hud::ShowHeadScore(250, Vector4(0, 0, 0, 0));
    Hud::Restart();
    EXPECT_EQ(BusyHeadScores(), 1) << "a restart leaves the playing popups";
    Hud::Unload();
    EXPECT_EQ(BusyHeadScores(), 0) << "none outlives its resource";
}

// One reward popup at a time; the text is the reward's goal; a request while
// it plays is dropped, and one for a reward outside 0..89 shows nothing.
TEST_F(HudTest, OneRewardPopupAtATime) {
    Enter(1, 1);
    std::vector<int> seen;
    static std::vector<int>* observed = nullptr;
    observed = &seen;
    Hud::SetRewardPopupObserver([](int reward) { observed->push_back(reward); });
    HudData& hud = GetHudData();
    Hud::ShowRewardPopup(90);
    Hud::ShowRewardPopup(-1);
    EXPECT_EQ(hud.rewardState, 0);
    Hud::ShowRewardPopup(14);
    EXPECT_EQ(hud.rewardState, 1);
    EXPECT_EQ(Text(kHudReward, "rewardBody"), "Jump 1,000 times!");
    EXPECT_TRUE(Playing(kHudReward, "popup"));
    Step(30);
    Hud::ShowRewardPopup(89);
    EXPECT_EQ(Text(kHudReward, "rewardBody"), "Jump 1,000 times!") << "dropped while one plays";
    StepUntil([&] { return hud.rewardState == 0; });
    EXPECT_FALSE(Playing(kHudReward, "popup"));
    Hud::ShowRewardPopup(89);
    EXPECT_EQ(Text(kHudReward, "rewardBody"), "Total score of 200,000,000!");
    EXPECT_EQ(seen, (std::vector<int>{90, -1, 14, 89, 89})) << "every request is still told";
    Hud::SetRewardPopupObserver(nullptr);
}

// The costume popup needs the costume's display name; none without a
// character list.
TEST_F(HudTest, ACostumeWithoutANameGetsNoPopup) {
    Enter(1, 1);
    Hud::ShowCostumePopup(0, 1);
    EXPECT_EQ(GetHudData().costumeState, 0);
    EXPECT_EQ(Text(kHudCostume, "costumeBody"), "");
}

// The checkpoint banner restarts when passed again while it shows, and
// ends with its intro.
TEST_F(HudTest, TheCheckpointBannerRestarts) {
    Enter(3, 8);
    HudData& hud = GetHudData();
    Hud::ShowCheckpoint();
    EXPECT_EQ(hud.checkpointShowing, 1);
    MenuAnimation* intro = MenuOf(kHudCheckpoint)->FindAnimation("intro");
    Step(40);
    EXPECT_GT(intro->time, 30.0f);
    Hud::ShowCheckpoint();
    EXPECT_EQ(intro->time, 0.0f);
    EXPECT_EQ(intro->looping, 0);
    EXPECT_EQ(StepUntil([&] { return hud.checkpointShowing == 0; }), 92) << "ends past its 91 frames";
}

// Ring 1..5 or the bullseye alone, sound 207 at once and 208 past 1.5 s of
// the animation; ring 0 shows nothing.
TEST_F(HudTest, TheTargetBonusShowsItsRingWithTwoSounds) {
    Enter(4, 12);
    HudData& hud = GetHudData();
    Hud::ShowTargetBonus(0);
    Hud::ShowTargetBonus(7);
    EXPECT_EQ(hud.targetShowing, 0);
    EXPECT_TRUE(HudSounds().empty());
    const char* const rings[] = {"ring1", "ring2", "ring3", "ring4", "ring5", "bullseye"};
    for (int ring = 1; ring <= 6; ++ring) {
        SCOPED_TRACE(ring);
        HudSounds().clear();
        Hud::ShowTargetBonus(ring);
        EXPECT_EQ(hud.targetShowing, 1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Visible(kHudTarget, rings[i]), i == ring - 1) << rings[i];
        EXPECT_EQ(HudSounds(), std::vector<int>{207});
        int steps = StepUntil([] { return HudSounds().size() == 2; });
        EXPECT_EQ(steps, 91) << "past 90 frames";
        EXPECT_EQ(HudSounds()[1], 208);
        StepUntil([&] { return hud.targetShowing == 0; });
        EXPECT_EQ(HudSounds().size(), 2u);
    }
}

// A prompt takes the first free of five slots and goes with its intro; the
// hints follow the input device, "buttonsKeyboard" only for the loop's
// prompt; a move reaches only the prompts of that resource.
TEST_F(HudTest, TutorialPromptsShowTheirButtonHints) {
    Enter(0, 2);
    MenuResource* jump = LoadPrompt("Menus/TutJump.qzmenu");
    MenuResource* loop = LoadPrompt("Menus/TutCLoop.qzmenu");
    const int jumpReferences = jump->refCount;
    HudData& hud = GetHudData();
    const struct {
        MenuResource* resource;
        bool keyboard;
        bool buttonsDefault, buttonsKeyboard, buttonsController;
    } cases[] = {
        {jump, true, true, false, false},
        {jump, false, false, false, true},
        {loop, true, false, true, false},
        {loop, false, false, false, true},
    };
    for (const auto& c : cases) {
        SetKeyboardInputActive(c.keyboard);
        Hud::ShowTutorialPrompt(c.resource);
    }
    SetKeyboardInputActive(true);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Menu* menu = hud.prompts[i].menu;
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(hud.prompts[i].resource, cases[i].resource);
        EXPECT_EQ(!menu->FindWidget("buttonsDefault")->IsHidden(), cases[i].buttonsDefault);
        EXPECT_EQ(!menu->FindWidget("buttonsKeyboard")->IsHidden(), cases[i].buttonsKeyboard);
        EXPECT_EQ(!menu->FindWidget("buttonsController")->IsHidden(), cases[i].buttonsController);
        EXPECT_TRUE(menu->IsAnimationPlaying("intro"));
    }
    Hud::ShowTutorialPrompt(jump);
    Hud::ShowTutorialPrompt(loop);
    EXPECT_EQ(BusyPrompts(), 5);
    EXPECT_EQ(hud.prompts[4].resource, jump) << "the sixth found no slot";

    Hud::SetTutorialPromptPosition(loop, 300, 200);
    for (int i = 0; i < 5; ++i) {
        const Vector4& position = hud.prompts[i].menu->GetRoot()->transform.position;
        bool moved = hud.prompts[i].resource == loop;
        EXPECT_EQ(position.x, moved ? 300.0f : 0.0f) << i;
        EXPECT_EQ(position.y, moved ? 200.0f : 0.0f) << i;
    }
    Hud::ShowTutorialPrompt(nullptr);
    StepUntil([] { return BusyPrompts() == 0; });
    EXPECT_EQ(BusyPrompts(), 0) << "each goes with its intro";
    Hud::ShowTutorialPrompt(jump);
    Hud::Stop();
    EXPECT_EQ(BusyPrompts(), 0);
    EXPECT_EQ(jump->refCount, jumpReferences) << "a prompt's hold on its resource ends with it";
    jump->Release();
    loop->Release();
}
