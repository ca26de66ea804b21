// The retro HUD's result: the counts, the count's update with its sound
// halfway through the result, and the character unlock announced until
// player 0 accepts.

#include <vector>

#include "game/zavuzi/PlayerInput.h"
#include "tests/game/ui/HudTestKit.h"

namespace {

// Steps the retro HUD through a result and follows retroUnlockState, the win count's text and the
// recorded sounds. A loss starts in state 1 and a win in state 2; both return to 0 when the result
// animation ends, unless the win unlocks the character. In that case the state goes through 3 for
// the intro, 4 for the looping idle and 5 for the outro before reaching 0. The save data and the
// sound list are shared between cases, so each case resets them before it enters the world.
constexpr int kRetroCharacter = 5;

struct ResultCase {
    const char* what;
    int before;
    int after;
    bool won;
    bool countChanges;
    bool unlocks;
};

}  // namespace

// The old count first; past 1.5 s of the result the new one with sound 11
// when it changed; character 5 and the announcement only for the 25th win.
TEST_F(HudTest, TheRetroResultUpdatesTheCountAndUnlocksAtTwentyFive) {
    // The last two rows separate reaching 25 from being at 25: going from 24 to 25 unlocks, while
    // 25 to 25 changes no count and so unlocks nothing.
    const ResultCase cases[] = {
        {"a first win", 3, 4, true, true, false},
        {"a level won before", 4, 4, true, false, false},
        {"a loss", 6, 6, false, false, false},
        {"the 25th win", 24, 25, true, true, true},
        {"a 25th win counted again", 25, 25, true, false, false},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A newly built save replaces the old one, as the unlock from the 25th win would otherwise
        // still be set in the case after it.
        std::string save = SaveImageBuilder(1.0f, 1.0f).Build();
        ReadSaveGameImage(reinterpret_cast<const uint8_t*>(save.data()), *SaveGame::GetData());
        HudSounds().clear();
        Enter(5, 3);
        // Set before the result is shown, because winCount shows the old count at once.
        Hud::SetRetroWinCounts(c.before, c.after);
        Hud::ShowRetroResult(c.won);
        HudData& hud = GetHudData();
        EXPECT_EQ(Visible(kHudRetro, "retroWin"), c.won);
        EXPECT_EQ(Visible(kHudRetro, "retroLose"), !c.won);
        EXPECT_EQ(Text(kHudRetro, "winCount"), std::to_string(c.before));
        EXPECT_EQ(hud.retroUnlockState, c.won ? 2 : 1);
        EXPECT_TRUE(Playing(kHudRetro, c.won ? "win" : "lose"));
        EXPECT_FALSE(Hud::IsRetroResultDone());

        MenuAnimation* result = hud.resultAnimation;
        // Stops on the first step at 90 frames or more, which is 1.5 s at 60 frames a second. The
        // old count must still stand here, and the single step after it brings the new one.
        StepUntil([&] { return result->time >= 90.0f; });
        EXPECT_EQ(Text(kHudRetro, "winCount"), std::to_string(c.before)) << "not until past 1.5 s";
        Step();
        EXPECT_EQ(Text(kHudRetro, "winCount"), std::to_string(c.countChanges ? c.after : c.before));
        EXPECT_EQ(HudSounds(), c.countChanges ? std::vector<int>{11} : std::vector<int>{});
        EXPECT_EQ(SaveGame::IsCharacterUnlocked(kRetroCharacter), c.unlocks);
        Step(30);
        EXPECT_EQ(HudSounds().size(), c.countChanges ? 1u : 0u) << "the count changes once";

        // The HUD drops its resultAnimation pointer when the result ends, and in that same step
        // the state has moved on to 0 or 3.
        StepUntil([&] { return hud.resultAnimation == nullptr; });
        if (!c.unlocks) {
            EXPECT_EQ(hud.retroUnlockState, 0);
            EXPECT_TRUE(Hud::IsRetroResultDone());
            Hud::Stop();
            continue;
        }
        EXPECT_EQ(hud.retroUnlockState, 3);
        EXPECT_TRUE(Playing(kHudRetro, "unlockMGIntro"));
        EXPECT_TRUE(Visible(kHudRetro, "buttonsDefault")) << "no gamepad connected";
        EXPECT_FALSE(Visible(kHudRetro, "buttonsController"));
        MenuAnimation* intro = MenuOf(kHudRetro)->FindAnimation("unlockMGIntro");
        // Same pattern as the count: silent on reaching frame 44, then sound 201 one step later.
        StepUntil([&] { return intro->time >= 44.0f; });
        EXPECT_EQ(HudSounds(), std::vector<int>{11});
        Step();
        EXPECT_EQ(HudSounds(), (std::vector<int>{11, 201}));
        StepUntil([&] { return hud.retroUnlockState == 4; });
        EXPECT_TRUE(Looping(kHudRetro, "unlockMGIdle"));
        EXPECT_EQ(HudSounds().size(), 2u) << "sound 201 once";

        Step(300);
        EXPECT_EQ(hud.retroUnlockState, 4) << "held until player 0 accepts";
        EXPECT_FALSE(Hud::IsRetroResultDone());
        // Player 1 is tried first, while the state is still 4; after player 0's press there would
        // be nothing left to ignore. Each press is cleared after one step so that it lasts for a
        // single update.
        GetPlayerInputSlot(1).pressed = kInputAccept;
        Step();
        GetPlayerInputSlot(1).pressed = 0;
        EXPECT_EQ(hud.retroUnlockState, 4) << "player 1 does not answer it";
        GetPlayerInputSlot(0).pressed = kInputAccept;
        Step();
        GetPlayerInputSlot(0).pressed = 0;
        EXPECT_EQ(hud.retroUnlockState, 5);
        EXPECT_FALSE(Playing(kHudRetro, "unlockMGIdle"));
        EXPECT_TRUE(Playing(kHudRetro, "unlockMGOutro"));
        StepUntil([&] { return hud.retroUnlockState == 0; });
        EXPECT_TRUE(Hud::IsRetroResultDone());
        Hud::Stop();
    }
}

// Start in a retro world clears a result left from the run before.
TEST_F(HudTest, StartClearsTheRetroResult) {
    Enter(6, 0);
    Hud::SetRetroWinCounts(1, 2);
    Hud::ShowRetroResult(true);
    // Ten steps leave the result still playing, so Start is called on a HUD in the middle of one,
    // with no Stop in between.
    Step(10);
    Hud::Start();
    HudData& hud = GetHudData();
    EXPECT_EQ(hud.resultAnimation, nullptr);
    EXPECT_FALSE(hud.winCountUpdated);
    EXPECT_EQ(hud.winsBefore, 0);
    EXPECT_EQ(hud.winsAfter, 0);
    EXPECT_FALSE(Visible(kHudRetro, "retroWin"));
    EXPECT_EQ(GetRetroHudMenu(), MenuOf(kHudRetro));
}
