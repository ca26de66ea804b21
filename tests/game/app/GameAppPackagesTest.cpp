// The application as the resource manager's package listener: a package
// that leaves takes its characters out of the list, the character select
// screen hears of it while it is current, and player 0 leaves a character
// the package took.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/ResourcePackage.h"
#include "game/app/GameApp.h"
#include "game/app/MenuManager.h"
#include "game/ui/CharacterSelectScreen.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "tests/game/app/ScreenStackTestSupport.h"

namespace {

// The screen's own reaction without its menu: the order is rebuilt.
class SelectStandIn : public CharacterSelectScreen {
public:
    void Load() override {}
    void Start() override {}
    void Stop() override {}
    void Unload() override {}
    void Update(float) override {}
};

// The runner's character resource is not the application's business here.
class NoCharacterResources : public PlayersManagerCalls {
public:
    void ReleaseCharacter(int) override {}
    void ReleaseCharacterResource(int) override {}
    void SetCharacterResource(int, const char*) override {}
};

int g_packageTag = 0;
int g_otherTag = 0;
ResourcePackage* const kPackage = reinterpret_cast<ResourcePackage*>(&g_packageTag);
ResourcePackage* const kOther = reinterpret_cast<ResourcePackage*>(&g_otherTag);

class GameAppPackagesTest : public ScreenStackTest {
protected:
    void SetUp() override {
        ScreenStackTest::SetUp();
        m_recording = ReplaceScreen(kMenuCharacterSelect, &m_select);
        SetPlayersManagerCalls(&m_calls);
        MakeList();
    }
    void TearDown() override {
        SetPlayerCharacter(0, 0, 0, true);
        DestroyCharacterList();
        SetPlayersManagerCalls(nullptr);
        // The recording screen goes back first: the base then puts the
        // table's own screen in its slot, not one that dies with this fixture.
        ReplaceScreen(kMenuCharacterSelect, m_recording);
        ScreenStackTest::TearDown();
    }

    // Five characters, the last two from the package.
    static void MakeList() {
        const int32_t costumes[5] = {1, 1, 1, 1, 1};
        CreateCharacterList(costumes, 5);
        GetCharacterList()->records[3].sourcePackage = kPackage;
        GetCharacterList()->records[4].sourcePackage = kPackage;
        BuildCharacterOrder();
    }

    SelectStandIn m_select;
    MenuScreen* m_recording = nullptr;
    NoCharacterResources m_calls;
};

}  // namespace

TEST_F(GameAppPackagesTest, ALeavingPackageTakesItsCharactersAndMovesPlayer0Off) {
    const struct {
        const char* label;
        bool selectCurrent;
        uint32_t character;  // player 0's before
        uint32_t characterAfter;
        int orderAfter;  // the selection order's length afterwards
    } cases[] = {
        {"its character, on the level map", false, 3, 0, 5},
        {"its character, in character select", true, 4, 0, 3},
        {"a base character, in character select", true, 1, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MakeList();
        SetPlayerCharacter(0, c.character, 0, true);
        ASSERT_EQ(GetPlayerCharacter(0), c.character);
        if (c.selectCurrent)
            BringUp({kLevels, kMenuCharacterSelect});
        else
            BringUp({kLevels});
        ASSERT_EQ(MenuManager::GetCurrentMenuId(), c.selectCurrent ? kMenuCharacterSelect : kLevels);

        GetGameApp().OnPackageUnloaded(kOther);
        EXPECT_EQ(GetCharacterCount(), 5);
        EXPECT_EQ(GetPlayerCharacter(0), c.character);

        GetGameApp().OnPackageUnloaded(kPackage);
        EXPECT_EQ(GetCharacterCount(), 3);
        EXPECT_EQ(GetPlayerCharacter(0), c.characterAfter);
        EXPECT_EQ(GetCharacterOrder().Num(), c.orderAfter);
    }
}

// Without a character list there is nothing to take out.
TEST_F(GameAppPackagesTest, WithoutAListNothingHappens) {
    DestroyCharacterList();
    GetGameApp().OnPackageUnloaded(kPackage);
    EXPECT_FALSE(HasCharacterList());
    EXPECT_EQ(GetPlayerCharacter(0), 0u);
}
