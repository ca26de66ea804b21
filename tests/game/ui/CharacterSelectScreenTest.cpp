// The character select screen on its demo menu (images made groups, so that
// it needs no renderer; the procedural images record their key and tint)
// over stand-in character lists, driven in fixed steps of 1/60 s: the
// selection order and its skipping, costume cycling and the texts, the
// elements the unlock and found rules show, confirming and leaving, and
// a package leaving the character list.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/platform/PlatformServices.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/ui/CharacterSelectScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tools/mkdata/DemoCharacterSelectMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAccept = 204;
constexpr int kBack = 205;
constexpr int kMove = 206;
constexpr uint32_t kKeyUp = kMenuKeyUp;
constexpr uint32_t kKeyDown = kMenuKeyDown;
constexpr uint32_t kKeyRight = kMenuKeyRight;
constexpr uint32_t kKeyLeft = kMenuKeyLeft;
constexpr uint32_t kKeyEscape = kMenuKeyEscape;
constexpr uint32_t kKeySpace = 32;

std::vector<int> g_sounds;  // menu sound ids played
int g_pops = 0;

MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// A list of count characters with three costumes each, "C<c>K<k>" by name;
// the characters in unavailable are not offered.
void MakeList(int count, const std::vector<int>& unavailable = {}, int costumes = 3) {
    std::vector<int32_t> counts(static_cast<size_t>(count), costumes);
    CreateCharacterList(counts.data(), count);
    CharacterList* list = GetCharacterList();
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < list->records[c].costumes.Num(); ++k) {
            std::string name = "C" + std::to_string(c) + "K" + std::to_string(k);
            std::strncpy(list->records[c].costumes[k].displayName, name.c_str(), kCharacterTextSize - 1);
        }
    for (int c : unavailable) list->records[c].available = 0;
}

// The runner's character resource is not the screen's business.
class NoCharacterResources : public PlayersManagerCalls {
public:
    void ReleaseCharacter(int) override {}
    void ReleaseCharacterResource(int) override {}
    void SetCharacterResource(int, const char*) override {}
};

class CharacterSelectScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        for (SoundId sound : {kAccept, kBack, kMove})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        m_temp.WriteFile("data/Menus/CharacterSelect.qzmenu", MenuBytes(WithoutImages(DemoCharacterSelectMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
        SetKeyboardInputActive(true);
        ResetSaveGameDefaults();
        g_sounds.clear();
        g_pops = 0;
        SetScreenPopper([] { ++g_pops; });
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kAccept, kBack, kMove})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        SetPlayersManagerCalls(&m_calls);
        MakeList(8);
        SetPlayerCharacter(0, 0, 0, true);
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        SoundManager::SetPlayObserver(nullptr);
        SetScreenPopper(nullptr);
        SetPlayerCharacter(0, 0, 0, true);
        DestroyCharacterList();
        SetPlayersManagerCalls(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    // Steps until no animation holds the input.
    void Settle() {
        for (int i = 0; i < 120 && m_screen.GetState() != kCharacterSelectActive; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kCharacterSelectActive);
    }
    // Started on player 0's character and costume and stepped past the intro.
    void StartAt(int character, int costume) {
        SetPlayerCharacter(0, static_cast<uint32_t>(character), static_cast<uint32_t>(costume), true);
        m_screen.Start();
        Settle();
        g_sounds.clear();
    }
    void Press(uint32_t key) {
        EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
        Settle();
    }
    // Steps through the outro and one update more.
    void Finish() {
        for (int i = 0; i < 60; ++i) m_screen.Update(kStep);
    }
    Menu& TheMenu() { return *m_screen.GetMenu(); }
    bool Visible(const char* name) { return !TheMenu().FindWidget(name)->IsHidden(); }
    std::string Shown(const std::string& name) { return AsTextWidget(TheMenu().FindWidget(name.c_str()))->GetText(); }
    ProceduralImage& Image(const char* name) { return *dynamic_cast<ProceduralImage*>(TheMenu().FindWidget(name)); }

    NoCharacterResources m_calls;
    CharacterSelectScreen m_screen;
};

bool IsWhite(const float tint[4]) { return tint[0] == 1.0f && tint[1] == 1.0f && tint[2] == 1.0f && tint[3] == 1.0f; }
bool IsBlack(const float tint[4]) { return tint[0] == 0.0f && tint[1] == 0.0f && tint[2] == 0.0f && tint[3] == 1.0f; }

// The order holds every listed character exactly once: the fixed head
// without the indices the list does not have, then the rest in turn.
TEST_F(CharacterSelectScreenTest, TheOrderHoldsEveryListedCharacter) {
    const struct {
        int count;
        std::vector<int32_t> order;
    } cases[] = {
        {0, {}},
        {3, {0, 1, 2}},
        {6, {0, 1, 2, 3, 4, 5}},
        {7, {0, 1, 2, 3, 4, 6, 5}},
        {8, {0, 1, 2, 3, 4, 6, 7, 5}},
        {10, {0, 1, 2, 3, 4, 6, 7, 5, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MakeList(c.count);
        BuildCharacterOrder();
        const DynArray<int32_t>& order = GetCharacterOrder();
        EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()), c.order);
    }
}

// Left and right follow the order, wrap at both ends and skip characters
// the list does not offer; a current character outside the order starts
// from its first position, and with no other character to go to the
// selection stays where it is.
TEST_F(CharacterSelectScreenTest, CyclingFollowsTheOrderAndSkipsWhatIsNotOffered) {
    const struct {
        int count;
        std::vector<int> unavailable;
        int from;
        uint32_t key;
        int to;
    } cases[] = {
        {8, {}, 4, kKeyRight, 6},     {8, {}, 7, kKeyRight, 5},      {8, {}, 5, kKeyRight, 0},
        {8, {}, 0, kKeyLeft, 5},      {8, {}, 6, kKeyLeft, 4},       {10, {}, 5, kKeyRight, 8},
        {10, {}, 9, kKeyRight, 0},    {10, {}, 0, kKeyLeft, 9},      {3, {}, 2, kKeyRight, 0},
        {3, {}, 0, kKeyLeft, 2},      {8, {6}, 4, kKeyRight, 7},     {8, {6, 7}, 4, kKeyRight, 5},
        {8, {6}, 7, kKeyLeft, 4},     {10, {0, 1}, 9, kKeyRight, 2}, {10, {8, 9}, 0, kKeyLeft, 5},
        {3, {1, 2}, 0, kKeyRight, 0}, {3, {1, 2}, 0, kKeyLeft, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " from " + std::to_string(c.from) +
                     (c.key == kKeyRight ? " right" : " left"));
        MakeList(c.count, c.unavailable);
        SaveGame::MarkCostumeFound(c.from, 1);
        StartAt(c.from, 1);
        Press(c.key);
        EXPECT_EQ(m_screen.GetCharacter(), c.to);
        // A move starts on the first costume; staying keeps the one shown.
        EXPECT_EQ(m_screen.GetCostume(), c.to == c.from ? 1 : 0);
        EXPECT_EQ(g_sounds, std::vector<int>{kMove});
        m_screen.Stop();
    }
}

// A current character that is not in the order (the list shrank under the
// player's choice) steps from the order's first position.
TEST_F(CharacterSelectScreenTest, ACharacterOutsideTheOrderStepsFromItsStart) {
    for (uint32_t key : {kKeyRight, kKeyLeft}) {
        MakeList(10);
        SetPlayerCharacter(0, 9, 0, true);
        MakeList(3);
        m_screen.Start();
        Settle();
        ASSERT_EQ(m_screen.GetCharacter(), 9);
        Press(key);
        EXPECT_EQ(m_screen.GetCharacter(), key == kKeyRight ? 1 : 2);
        m_screen.Stop();
    }
}

// Down and up cycle the costumes with wrapping; the names show the found
// costumes, "???" the others and nothing past the costume count, the
// selected name in the highlight colour. A character with a single costume
// does not cycle.
TEST_F(CharacterSelectScreenTest, CostumesCycleWithTheirNames) {
    SaveGame::MarkCostumeFound(0, 1);
    StartAt(0, 0);
    const struct {
        uint32_t key;
        int costume;
    } steps[] = {{kKeyDown, 1}, {kKeyDown, 2}, {kKeyDown, 0}, {kKeyUp, 2}, {kKeyUp, 1}};
    for (const auto& step : steps) {
        Press(step.key);
        ASSERT_EQ(m_screen.GetCostume(), step.costume);
        EXPECT_EQ(m_screen.GetCharacter(), 0);
        EXPECT_EQ(Shown("costume1"), "C0K0");
        EXPECT_EQ(Shown("costume2"), "C0K1");
        EXPECT_EQ(Shown("costume3"), "???");
        for (int n = 4; n <= kShownCostumeCount; ++n) EXPECT_EQ(Shown("costume" + std::to_string(n)), "") << n;
        for (int n = 1; n <= kShownCostumeCount; ++n) {
            const WidgetColor& colour =
                AsTextWidget(TheMenu().FindWidget(("costume" + std::to_string(n)).c_str()))->colors[0];
            const float* want = n - 1 == step.costume ? kCostumeHighlightColour : nullptr;
            if (want != nullptr) {
                EXPECT_FLOAT_EQ(colour.g, want[1]) << n;
                EXPECT_FLOAT_EQ(colour.b, want[2]) << n;
                EXPECT_FLOAT_EQ(colour.r, want[0]) << n;
            } else {
                EXPECT_TRUE(colour.r == 0.0f && colour.g == 0.0f && colour.b == 0.0f) << n;
            }
        }
        EXPECT_EQ(Image("characterSelector").GetCurrentKey(), CharacterImageKey(0, step.costume));
    }
    EXPECT_EQ(g_sounds, std::vector<int>(5, kMove));
    m_screen.Stop();

    for (int costumes : {1, 0}) {
        SCOPED_TRACE(costumes);
        MakeList(3, {}, 1);
        if (costumes == 0) GetCharacterList()->records[2].costumes.Empty();
        StartAt(costumes == 1 ? 1 : 0, 0);
        if (costumes == 0) {
            // Only a character with costumes can be a player's: reach the empty one.
            Press(kKeyLeft);
            ASSERT_EQ(m_screen.GetCharacter(), 2);
            g_sounds.clear();
        }
        for (uint32_t key : {kKeyDown, kKeyUp}) {
            EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
            EXPECT_EQ(m_screen.GetCostume(), 0);
            EXPECT_EQ(m_screen.GetState(), kCharacterSelectActive);
        }
        EXPECT_TRUE(g_sounds.empty());
        m_screen.Stop();
    }
}

// "new" marks a costume found in a level but never chosen; the confirm
// elements, and whether accept can choose, need an unlocked character and
// a found costume. The platform is white for an unlocked character, the
// selector for a selection that can be chosen, both black otherwise.
TEST_F(CharacterSelectScreenTest, TheUnlockAndFoundRulesShowTheElements) {
    const struct {
        int character;
        int costume;
        bool characterUnlocked;
        bool found;
        bool costumeUnlocked;
        bool isNew;
        bool confirm;
    } cases[] = {
        {0, 0, true, true, true, false, true},    {0, 1, true, true, false, true, true},
        {0, 1, true, true, true, false, true},    {0, 2, true, false, false, false, false},
        {3, 0, false, true, false, false, false}, {3, 1, false, true, false, false, false},
        {3, 0, true, true, false, true, true},    {3, 2, true, false, false, false, false},
        {7, 1, true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character) + " costume " + std::to_string(c.costume));
        ResetSaveGameDefaults();
        if (c.characterUnlocked) SaveGame::UnlockCharacter(c.character);
        if (c.found) SaveGame::MarkCostumeFound(c.character, c.costume);
        if (c.costumeUnlocked) SaveGame::UnlockCostume(c.character, c.costume);
        ASSERT_EQ(SaveGame::IsCharacterUnlocked(c.character), c.characterUnlocked);
        StartAt(c.character, c.costume);
        EXPECT_EQ(Visible("new"), c.isNew);
        for (const char* name : {"confirmText", "confirmButton1", "confirmButton2"})
            EXPECT_EQ(Visible(name), c.confirm) << name;
        EXPECT_EQ(m_screen.CanConfirm(), c.confirm);
        ProceduralImage& platform = Image("characterPlatform");
        ProceduralImage& selector = Image("characterSelector");
        EXPECT_EQ(platform.GetCurrentKey(), CharacterImageKey(c.character, c.costume));
        EXPECT_EQ(selector.GetCurrentKey(), CharacterImageKey(c.character, c.costume));
        EXPECT_TRUE(c.characterUnlocked ? IsWhite(platform.tint) : IsBlack(platform.tint));
        EXPECT_TRUE(c.confirm ? IsWhite(selector.tint) : IsBlack(selector.tint));
        m_screen.Stop();
    }
    EXPECT_EQ(CharacterImageKey(3, 2), (3 << 16) + 2);
}

// Accept on a choice that cannot be made does nothing; a confirmation
// plays the accept sound and, after the outro, stores the choice for
// player 0, unlocks the costume and pops once. Back pops with the
// character, the costume and the save as they were.
TEST_F(CharacterSelectScreenTest, ConfirmStoresTheChoiceAndBackChangesNothing) {
    // Locked character, then an unfound costume of an unlocked one.
    for (int character : {3, 0}) {
        ResetSaveGameDefaults();
        StartAt(character, 0);
        if (character == 0) Press(kKeyDown);
        g_sounds.clear();
        for (uint32_t key : {static_cast<uint32_t>(kMenuKeyReturn), kKeySpace}) {
            EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
            EXPECT_EQ(m_screen.GetState(), kCharacterSelectActive);
        }
        Finish();
        EXPECT_TRUE(g_sounds.empty());
        EXPECT_EQ(g_pops, 0);
        m_screen.Stop();
    }

    ResetSaveGameDefaults();
    SaveGame::UnlockCharacter(4);
    SaveGame::MarkCostumeFound(4, 2);
    StartAt(0, 0);
    for (uint32_t key : {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyUp}) Press(key);
    ASSERT_EQ(m_screen.GetCharacter(), 4);
    ASSERT_EQ(m_screen.GetCostume(), 2);
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_EQ(m_screen.GetState(), kCharacterSelectOutro);
    EXPECT_FALSE(m_screen.IsCancelled());
    EXPECT_EQ(g_sounds, std::vector<int>{kAccept});
    // Input waits for the outro.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyEscape)));
    m_screen.Update(kStep);
    EXPECT_EQ(GetPlayerCharacter(0), 0u) << "stored before the outro ended";
    Finish();
    EXPECT_EQ(g_pops, 1);
    EXPECT_EQ(GetPlayerCharacter(0), 4u);
    EXPECT_EQ(GetPlayerCostume(0), 2u);
    uint32_t character = 0, costume = 0;
    SaveGame::GetSelectedCharacter(&character, &costume);
    EXPECT_EQ(character, 4u);
    EXPECT_EQ(costume, 2u);
    EXPECT_TRUE(SaveGame::IsCostumeUnlocked(4, 2));
    m_screen.Stop();

    // Back from another selection.
    g_pops = 0;
    SaveGame::MarkCostumeFound(0, 1);
    StartAt(4, 2);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(SaveGame::GetData()),
                                reinterpret_cast<uint8_t*>(SaveGame::GetData()) + sizeof(SaveGameData));
    Press(kKeyLeft);
    Press(kKeyDown);
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_TRUE(m_screen.IsCancelled());
    EXPECT_EQ(g_sounds, std::vector<int>{kBack});
    Finish();
    EXPECT_EQ(g_pops, 1);
    EXPECT_EQ(GetPlayerCharacter(0), 4u);
    EXPECT_EQ(GetPlayerCostume(0), 2u);
    std::vector<uint8_t> after(reinterpret_cast<uint8_t*>(SaveGame::GetData()),
                               reinterpret_cast<uint8_t*>(SaveGame::GetData()) + sizeof(SaveGameData));
    EXPECT_TRUE(before == after) << "back changed the save";
}

// While an autosave is on its way the confirmed choice goes behind it: the
// save object writes it once the pending one is delivered, and the slot
// read back holds the choice.
TEST_F(CharacterSelectScreenTest, AConfirmationBehindAPendingSaveIsWrittenAfterIt) {
    ServicesDataDir dir;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    SignInSlotWithoutDevice(0);
    SaveGame::Init();
    ASSERT_TRUE(SaveGame::Create());
    ASSERT_TRUE(SaveGame::IsSavePending());
    SaveGame::UnlockCharacter(2);
    SaveGame::MarkCostumeFound(2, 1);
    StartAt(2, 1);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    Finish();
    EXPECT_EQ(g_pops, 1);
    for (int i = 0; i < 4 && SaveGame::IsSavePending(); ++i) PlatformServices::Update();
    // The queued write started when the first was delivered.
    for (int i = 0; i < 4 && SaveGame::IsSavePending(); ++i) PlatformServices::Update();
    ASSERT_FALSE(SaveGame::IsSavePending());
    ResetSaveGameDefaults();
    ASSERT_FALSE(SaveGame::IsCostumeUnlocked(2, 1));
    ASSERT_TRUE(SaveGame::StartLoad());
    for (int i = 0; i < 4 && SaveGame::IsLoadPending(); ++i) PlatformServices::Update();
    uint32_t character = 0, costume = 0;
    SaveGame::GetSelectedCharacter(&character, &costume);
    EXPECT_EQ(character, 2u);
    EXPECT_EQ(costume, 1u);
    EXPECT_TRUE(SaveGame::IsCostumeUnlocked(2, 1));
    m_screen.Stop();
    SaveGame::Shutdown();
    DropPlayerForDevice(-1);
}

// Input waits for the intro and for a switch; the keyboard and the pad
// prompts follow the active device.
TEST_F(CharacterSelectScreenTest, InputWaitsForTheAnimations) {
    m_screen.Start();
    EXPECT_EQ(m_screen.GetState(), kCharacterSelectIntro);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyRight)));
    Settle();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyRight)));
    EXPECT_EQ(m_screen.GetState(), kCharacterSelectSwitching);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyRight)));
    EXPECT_EQ(m_screen.GetCharacter(), 1);
    Settle();
    EXPECT_TRUE(TheMenu().IsAnimationPlaying("idle"));
    EXPECT_TRUE(Visible("buttonsDefault") && !Visible("buttonsController"));
    m_screen.OnInputModeChanged(false);
    EXPECT_TRUE(!Visible("buttonsDefault") && Visible("buttonsController"));
}

// A package leaving the list while its character is shown moves the
// selection to character 0, costume 0, over the rebuilt order; a shown
// character still listed stays.
TEST_F(CharacterSelectScreenTest, ACharacterLeavingTheListFallsBackToTheFirst) {
    MakeList(10);
    SaveGame::MarkCostumeFound(9, 2);
    StartAt(9, 2);
    GetCharacterList()->records[8].available = 0;
    m_screen.OnCharactersChanged();
    EXPECT_EQ(m_screen.GetCharacter(), 9);
    EXPECT_EQ(m_screen.GetCostume(), 2);
    GetCharacterList()->records.SetNum(9);
    m_screen.OnCharactersChanged();
    EXPECT_EQ(m_screen.GetCharacter(), 0);
    EXPECT_EQ(m_screen.GetCostume(), 0);
    EXPECT_EQ(GetCharacterOrder().Num(), 9);
    EXPECT_EQ(Shown("costume1"), "C0K0");
    EXPECT_EQ(Image("characterSelector").GetCurrentKey(), CharacterImageKey(0, 0));
}

}  // namespace
