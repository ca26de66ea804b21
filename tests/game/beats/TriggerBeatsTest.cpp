// Trigger beats and the tutorial prompt: the bonk, the note or given sound,
// the shake and rumble, the camera values a placement and the library's
// record merge into; the prompt's menu, its place on the screen and drift.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileRequest.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/TriggerBeats.h"
#include "game/beats/TutorialPromptBeat.h"
#include "game/levels/StandInResources.h"
#include "game/sound/NotePlayer.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/beats/BeatFamilyTestKit.h"
#include "tests/support/CapturedLog.h"

namespace {

// A camera word holding this value is left to the library's record. Word 1 of a camera trigger is
// the exception: there 0 counts as unset.
constexpr float kUnset = kCameraSettingUnset;

// Stands in for the random pick of a note. The event depends on the kind alone, so a beat of kind
// 1 must ask for event 41 in each run.
int NoteOfKind(int kind, float, uint32_t) { return 40 + kind; }

// The prompt the Hud shows and the camera overrides are global and outlive a test, so the fixture
// clears both before and after each one.
class TriggerBeatsTest : public BeatFamilyTest {
protected:
    void SetUp() override {
        // Listed with the level's data before the resource manager starts.
        m_temp.WriteFile("data/Menus/TutJump.qzmenu", "menu");
        m_temp.WriteFile("data/Menus/TutSlide.qzmenu", "menu");
        BeatFamilyTest::SetUp();
        NotePlayer::SetPickSource(NoteOfKind);
        Hud::ClearShown();
        ClearCameraOverrides();
    }
    void TearDown() override {
        Hud::ClearShown();
        ClearCameraOverrides();
        BeatFamilyTest::TearDown();
    }

    // Places a beat with its own params, where MakeBeat places one without. m_beats owns the
    // instance, so the returned pointer holds until that list is cleared.
    BeatInstance* MakeWithParams(BeatTemplate* beatTemplate, float x, float y, const BeatParams& params) {
        BeatSpawnRequest request = Placement(beatTemplate, x, y);
        request.params = params;
        m_beats.emplace_back(beatTemplate->CreateInstance(0, request));
        return m_beats.back().get();
    }
    // Fills the words from number 1 on, so {3, 4, 0} puts 3 in word 1, 4 in word 2 and 0 in word
    // 3. Each is stored as a float; a word that the beat reads as an integer, such as an event or
    // a kind, has to be written afterwards with SetInt.
    static BeatParams Words(int32_t type, std::initializer_list<float> words) {
        BeatParams params;
        params.type = type;
        int n = 1;
        for (float word : words) params.SetFloat(n++, word);
        return params;
    }
    // Writes the menu's name character by character and leaves out the terminator. The name ends
    // where the fresh params still hold zero, so the params must not be reused for a shorter name.
    static BeatParams Prompt(const char* name, uint8_t follow) {
        BeatParams params;
        params.type = 15;
        for (int i = 0; name[i] != '\0'; ++i) params.SetByte(kBeatParamsMenuNameAt + i, static_cast<uint8_t>(name[i]));
        params.SetByte(kBeatParamsFollowByteAt, follow);
        return params;
    }
    // The menu as the level preloads it, with the level's reference.
    static Resource* LoadMenu(const char* path) {
        // Load may return before the file is read. No frame loop runs here, so the file requests
        // are pumped by hand until nothing is loading. The caller owns the reference and has to
        // release it.
        Resource* menu = ResourceManager::Load(path);
        while (ResourceManager::IsLoading()) UpdateFileRequests();
        return menu;
    }
};

}  // namespace

// The bonk belongs to OnContact, and OnHit leaves the runner alone. Kind 0 sets plainBonk to 1 and
// kind 3 sets it to 0. A runner already hit is not bonked, and the beat is not used up.
TEST_F(TriggerBeatsTest, ABonkTriggerHitsAClearRunnerWithTheBonkKindOfWordOne) {
    const struct {
        bool hit;
        bool respawn;
        int32_t kind;
        bool bonks;
        uint8_t plain;
    } cases[] = {
        {false, false, 0, true, 1},
        {false, false, 3, true, 0},
        {false, true, 0, true, 1},  // only the hit flag counts
        {true, false, 0, false, 0},
    };
    BeatType01Template trigger(UnitBeatArgs());
    for (const auto& c : cases) {
        m_player.hit = c.hit;
        m_player.respawnIssued = c.respawn;
        m_player.hitCalls = 0;
        const uint8_t before = c.kind == 0 ? 0 : 1;  // the opposite of what a bonk sets
        m_player.plainBonk = before;
        BeatParams params;
        params.type = 1;
        params.SetInt(1, c.kind);
        BeatInstance* beat = MakeWithParams(&trigger, 5.0f, 0.0f, params);
        // Called before OnContact, so that a bonk made here would show in the count before the
        // real one is due.
        trigger.OnHit(beat, 0);
        EXPECT_EQ(m_player.hitCalls, 0);
        trigger.OnContact(beat, 0);
        EXPECT_EQ(m_player.hitCalls, c.bonks ? 1 : 0) << c.kind;
        EXPECT_EQ(beat->IsDone(), c.bonks);
        EXPECT_EQ(m_player.plainBonk, c.bonks ? c.plain : before) << c.kind;
    }
}

// The event and the volume are chosen separately. The placement's event wins, then the library's,
// then the touched note. An event of -1 names none: over the library's record it gives event 5000
// at the placement's volume 0.8, but without a record it gives note 41 at the note's own volume,
// and the 0.8 is ignored.
TEST_F(TriggerBeatsTest, ANoteTriggerPlaysTheTouchedNoteOrItsEventOnTheHalfBeat) {
    BeatParams record = Words(9, {});
    record.SetInt(1, 5000);
    record.SetFloat(2, 0.5f);
    BeatTemplateArgs args = UnitBeatArgs();
    args.params = &record;
    BeatType09Template withEvent(args);
    BeatType09Template plain(UnitBeatArgs());
    BeatParams noteAtVolume = Words(9, {0.0f, 0.8f});
    // Replaces the 0.0 that Words stored as a placeholder. The event is read as an integer, and -1
    // means that this placement names none.
    noteAtVolume.SetInt(1, -1);
    BeatParams ownEvent = Words(9, {0.0f, 0.25f});
    ownEvent.SetInt(1, 301);

    const struct {
        BeatType09Template* beatTemplate;
        const BeatParams* placed;
        int event;
        float volume;
    } cases[] = {
        {&plain, nullptr, 41, KeyVolume(2)},  // kind 1: a touched beat
        {&plain, &noteAtVolume, 41, KeyVolume(2)}, {&plain, &ownEvent, 301, 0.25f},
        {&withEvent, nullptr, 5000, 0.5f},         {&withEvent, &noteAtVolume, 5000, 0.8f},
        {&withEvent, &ownEvent, 301, 0.25f},
    };
    for (const auto& c : cases) {
        Sounds().clear();
        BeatInstance* beat = c.placed != nullptr ? MakeWithParams(c.beatTemplate, 5.0f, 1.0f, *c.placed)
                                                 : MakeBeat(c.beatTemplate, 5.0f, 1.0f);
        c.beatTemplate->OnHit(beat, 0);
        ASSERT_EQ(Sounds().size(), 1u) << c.event;
        EXPECT_EQ(Sounds()[0].eventIndex, c.event);
        // Compared exactly, because a given volume has to reach the sound request unchanged.
        EXPECT_EQ(Sounds()[0].volume, c.volume) << c.event;
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        EXPECT_TRUE(beat->IsDone());
    }

    // Guarded; an event the sound project lacks is logged and not asked for.
    Sounds().clear();
    m_player.hit = true;
    BeatInstance* guarded = MakeBeat(&withEvent, 5.0f, 1.0f);
    withEvent.OnContact(guarded, 0);
    EXPECT_FALSE(guarded->IsDone());
    m_player.hit = false;
    // Differs from a working placement in its event alone, so the log line and the silence come
    // from the lookup. The beat is used up all the same.
    BeatParams missing = ownEvent;
    missing.SetInt(1, 99999);
    CapturedLog log;
    BeatInstance* lost = MakeWithParams(&plain, 5.0f, 1.0f, missing);
    plain.OnContact(lost, 0);
    // Covers both contacts above: neither the guarded one nor the one with the missing event may
    // have asked for a sound.
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(CapturedLog::Count("unit: no sound event 99999"), 1) << CapturedLog::Text();
    EXPECT_TRUE(lost->IsDone());
}

// Word 1 is the shake's strength, word 2 the length in beats and word 3 the rumble's strength. A
// beat lasts 0.375 seconds here, so 4 beats give 1.5 seconds and 2 beats give 0.75. A strength of
// 0 leaves out its own effect and not the other.
TEST_F(TriggerBeatsTest, AShakeTriggerShakesAndRumblesForItsBeatsOnlyWhereStrengthsAreSet) {
    // Slot 0 gets a pad and keyboard input goes off, so that the rumble lands in the slot's queue
    // where the test can count it. Both settings are global and are put back at the end.
    SetKeyboardInputActive(false);
    GetPlayerInputSlot(0).device = 0;
    const struct {
        float shake, beats, rumble, seconds;
    } cases[] = {{2.0f, 4.0f, 0.5f, 1.5f}, {0.0f, 4.0f, 0.5f, 1.5f}, {1.0f, 2.0f, 0.0f, 0.75f}};
    BeatType12Template trigger(UnitBeatArgs());
    GameCamera* camera = GetPlayerCamera(0);
    // The bonk, note and camera triggers ignore a contact while this flag is set. Leaving it on
    // for every row shows that the shake does not look at it.
    m_player.hit = true;  // no guard
    for (const auto& c : cases) {
        // Strength and rumble count would carry over from the row before, and the rows that expect
        // none would then fail.
        camera->ResetShake();
        GetPlayerInputSlot(0).rumbleCount = 0;
        BeatInstance* beat = MakeWithParams(&trigger, 5.0f, 0.0f, Words(12, {c.shake, c.beats, c.rumble}));
        trigger.OnContact(beat, 0);
        float seconds = c.seconds;
        EXPECT_EQ(camera->GetShakeStrength(), c.shake);
        EXPECT_FLOAT_EQ(camera->GetShakeTimer().GetRemaining(), c.shake > 0.0f ? seconds : 0.0f);
        ASSERT_EQ(GetPlayerInputSlot(0).rumbleCount, c.rumble > 0.0f ? 1 : 0);
        if (c.rumble > 0.0f) {
            EXPECT_EQ(GetPlayerInputSlot(0).rumble[0].strength, c.rumble);
            EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].duration, seconds);
        }
        EXPECT_TRUE(beat->IsDone());
    }

    // The library's record shakes a placement without params.
    BeatParams record = Words(12, {3.0f, 4.0f, 0.0f});
    BeatTemplateArgs args = UnitBeatArgs();
    args.params = &record;
    BeatType12Template fromLibrary(args);
    camera->ResetShake();
    fromLibrary.OnHit(MakeBeat(&fromLibrary, 5.0f, 0.0f), 0);
    EXPECT_EQ(camera->GetShakeStrength(), 3.0f);
    GetPlayerInputSlot(0).device = -1;
    GetPlayerInputSlot(0).rumbleCount = 0;
    SetKeyboardInputActive(true);
}

// The merge is done when the instance is created, so its params can be read without touching the
// beat. Each word is settled by itself: with 50 placed in word 5, the library's 4 gives way and
// the other words stay the library's.
TEST_F(TriggerBeatsTest, ACameraTriggerTakesTheLibrarysValuesThatItsPlacementLeavesUnset) {
    BeatParams record = Words(13, {0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, kUnset, 11});
    // The 0 in word 1 means no time of its own, so the merged word is the library's 0.5. The next
    // placement's 0.25 replaces it.
    BeatParams onlyFive =
        Words(13, {0.0f, kUnset, kUnset, kUnset, 50, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset});
    BeatParams ownTime =
        Words(13, {0.25f, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset});
    BeatParams none;
    // Word 11 is unset on both sides and has to stay unset after the merge. Without a library
    // record the placement comes through as it is, its 0 in word 1 included. With neither, the
    // type stays -1, which marks a trigger without values.
    const struct {
        const BeatParams* library;
        const BeatParams* placed;
        int32_t type;
        std::vector<float> words;  // 1 to 12
    } cases[] = {
        {&record, &none, 13, {0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, kUnset, 11}},
        {&record, &onlyFive, 13, {0.5f, 1, 2, 3, 50, 5, 6, 7, 8, 9, kUnset, 11}},
        {&record, &ownTime, 13, {0.25f, 1, 2, 3, 4, 5, 6, 7, 8, 9, kUnset, 11}},
        {&none,
         &onlyFive,
         13,
         {0.0f, kUnset, kUnset, kUnset, 50, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}},
        {&none, &none, -1, std::vector<float>(12, 0.0f)},
    };
    for (const auto& c : cases) {
        BeatTemplateArgs args = UnitBeatArgs();
        args.params = c.library;
        BeatType13Template trigger(args);
        BeatInstance* beat = MakeWithParams(&trigger, 5.0f, 0.0f, *c.placed);
        const BeatParams& merged = beat->GetParams();
        EXPECT_EQ(merged.type, c.type);
        for (int n = 1; n <= 12; ++n) EXPECT_EQ(merged.GetFloat(n), c.words[n - 1]) << "word " << n;
        // The template lives for one pass of the loop, so its instances are dropped before it
        // goes.
        m_beats.clear();
    }
}

TEST_F(TriggerBeatsTest, ACameraTriggerSetsTheOverridesOrWithoutValuesRestoresTheLevelsSetUp) {
    // The level's own set-up, with a dolly of 12. That number differs from the trigger's 30, so
    // the lens shows which of the two is in force.
    CurrentCameraSettings = CameraSettings{0.0f, 0.0f, 0.0f, 12.0f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.8f, 1.0f, 1.0f};
    GameCamera* camera = GetPlayerCamera(0);
    BeatParams record =
        Words(13, {0.0f, kUnset, kUnset, 30.0f, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset});
    BeatTemplateArgs args = UnitBeatArgs();
    args.params = &record;
    BeatType13Template setting(args);
    BeatInstance* beat = MakeBeat(&setting, 5.0f, 0.0f);
    // The guarded contact must neither write an override nor use up the beat, because the same
    // instance is touched again below and has to work then.
    m_player.hit = true;
    setting.OnContact(beat, 0);
    EXPECT_FALSE(beat->IsDone()) << "guarded";
    EXPECT_FALSE(IsCameraSettingSet(GetCameraOverrides().dolly));
    m_player.hit = false;
    setting.OnContact(beat, 0);
    EXPECT_TRUE(beat->IsDone());
    EXPECT_EQ(GetCameraOverrides().dolly, 30.0f);
    // No camera update runs in between: with 0 in word 1, the lens has to show the new dolly as
    // soon as OnContact returns.
    EXPECT_EQ(camera->GetLens()->GetDolly(), 30.0f);

    // Neither the library nor the placement gives params, so the merged type is -1. Touching this
    // beat clears the overrides and brings the lens back to the level's 12.
    BeatType13Template restoring(UnitBeatArgs());
    BeatInstance* plain = MakeBeat(&restoring, 9.0f, 0.0f);
    restoring.OnHit(plain, 0);
    EXPECT_TRUE(plain->IsDone());
    EXPECT_FALSE(IsCameraSettingSet(GetCameraOverrides().dolly));
    EXPECT_FALSE(IsCameraSettingSet(GetCameraOverrides().interpTime));
    EXPECT_EQ(camera->GetLens()->GetDolly(), 12.0f);
}

TEST_F(TriggerBeatsTest, APromptOpensItsLoadedMenuAndHoldsItPastTheLevel) {
    // The type has to be registered before a menu is loaded, and it stays registered until the
    // last menu has been released.
    RegisterStandInMenuType();
    Resource* jump = LoadMenu("Menus/TutJump.qzmenu");
    Resource* slide = LoadMenu("Menus/TutSlide.qzmenu");
    ASSERT_EQ(jump->loaded, 1);
    {
        // The template lives in an inner block, so that the reference it gives up when destroyed
        // can be checked after the block.
        LevelMenuTemplate prompt(UnitBeatArgs());
        BeatInstance* empty = MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("", 1));
        prompt.OnIdle(empty, 0);
        prompt.RenderInstance(empty, nullptr);
        EXPECT_EQ(Hud::GetTutorialPromptShown().openCount, 0);
        EXPECT_EQ(Hud::GetTutorialPromptShown().moveCount, 0) << "nothing to move without a menu";
        EXPECT_EQ(prompt.GetMenu(), nullptr);

        prompt.OnIdle(MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("TutJump", 1)), 0);
        EXPECT_EQ(Hud::GetTutorialPromptShown().openCount, 1);
        EXPECT_EQ(Hud::GetTutorialPromptShown().menu, jump);
        EXPECT_EQ(prompt.GetMenu(), jump);
        EXPECT_EQ(prompt.GetFollow(), 1);
        // One reference is the level's, from LoadMenu, and the other is the template's, taken when
        // OnIdle opened the menu.
        EXPECT_EQ(jump->refCount, 2);

        // A menu that is not loaded changes nothing: the open count stays at 1, and the follow
        // flag stays 1 although this placement says 0.
        prompt.OnIdle(MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("TutNone", 0)), 0);
        EXPECT_EQ(Hud::GetTutorialPromptShown().openCount, 1);
        EXPECT_EQ(prompt.GetMenu(), jump) << "an unknown menu keeps the previous one";
        EXPECT_EQ(prompt.GetFollow(), 1);

        // The level goes; the prompt's menu stays alive for the template.
        jump->Release();
        EXPECT_EQ(prompt.GetMenu()->refCount, 1);
        // Opening another menu replaces the one the template held. The level's reference to the
        // first is already gone, so the test does not read that menu from here on.
        prompt.OnIdle(MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("TutSlide", 0)), 0);
        EXPECT_EQ(prompt.GetMenu(), slide);
        EXPECT_EQ(slide->refCount, 2);

        // Touching the prompt does nothing.
        BeatInstance* touched = MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("TutSlide", 0));
        prompt.OnContact(touched, 0);
        prompt.OnHit(touched, 0);
        EXPECT_FALSE(touched->IsDone());
        m_beats.clear();
    }
    EXPECT_EQ(slide->refCount, 1) << "the template's reference goes with it";
    slide->Release();
    UnregisterStandInMenuType();
}

TEST_F(TriggerBeatsTest, AFollowingPromptTracksTheBeatOnTheScreenAndAnotherMovesOnlyWhenFarInHeight) {
    RegisterStandInMenuType();
    Resource* jump = LoadMenu("Menus/TutJump.qzmenu");
    {
        GameCamera* camera = GetPlayerCamera(0);
        // Brings the view up to date before the test derives its axes from it. The points below
        // would otherwise be laid out from a stale position or rotation.
        camera->RefreshView();
        const CameraViewState& view = camera->GetView();
        Vector4 forward;
        view.rotation.Rotate(forward, Vector4(0.0f, 0.0f, 1.0f, 0.0f));
        Vector4 right;
        view.rotation.Rotate(right, Vector4(1.0f, 0.0f, 0.0f, 0.0f));
        // Gives a world point so far along the view and so far to its right. With nothing aside it
        // lies on the view axis, which falls on the middle of the 1280 by 720 screen, at 640, 360.
        auto ahead = [&](float along, float aside) {
            return Vector4(view.position.x + along * forward.x + aside * right.x,
                           view.position.y + along * forward.y + aside * right.y,
                           view.position.z + along * forward.z + aside * right.z, 0.0f);
        };

        LevelMenuTemplate prompt(UnitBeatArgs());
        BeatInstance* beat = MakeWithParams(&prompt, 0.0f, 0.0f, Prompt("TutJump", 1));
        prompt.OnIdle(beat, 0);
        beat->SetPosition3(ahead(20.0f, 0.0f), false);
        prompt.RenderInstance(beat, nullptr);
        Hud::TutorialPromptShown shown = Hud::GetTutorialPromptShown();
        EXPECT_EQ(shown.movedMenu, jump);
        EXPECT_NEAR(shown.x, 640.0f, 0.01f);
        EXPECT_NEAR(shown.y, 360.0f, 0.01f);
        beat->SetPosition3(ahead(20.0f, 3.0f), false);
        prompt.RenderInstance(beat, nullptr);
        float movedX = Hud::GetTutorialPromptShown().x;
        beat->SetPosition3(ahead(20.0f, 6.0f), false);
        prompt.RenderInstance(beat, nullptr);
        EXPECT_NE(movedX, 640.0f);
        // At an unchanged depth the shift on the screen grows in proportion to the distance aside,
        // so 6 units have to move the prompt twice as far as 3. The test does not assume which
        // side it goes to.
        EXPECT_NEAR(Hud::GetTutorialPromptShown().x - 640.0f, 2.0f * (movedX - 640.0f), 0.5f) << "straight across";
        EXPECT_EQ(Hud::GetTutorialPromptShown().moveCount, 3);

        // Behind the camera, or without follow: moved above the screen only
        // while the runner is more than 10 units above or below the beat.
        BeatInstance* still = MakeWithParams(&prompt, 0.0f, 0.0f, Prompt("TutJump", 0));
        // OnIdle hands this placement's follow flag to the template, which until now followed the
        // beat. Rendering goes by the new flag.
        prompt.OnIdle(still, 0);
        still->SetPosition3(ahead(20.0f, 0.0f), false);
        const struct {
            float runnerAbove;
            bool moves;
        } heights[] = {{0.0f, false}, {9.5f, false}, {-9.5f, false}, {10.5f, true}, {-10.5f, true}};
        for (const auto& h : heights) {
            // The count runs on through the whole test, so each row compares it with its own
            // starting value. Heights of 9.5 and 10.5 lie on either side of the limit of 10, in
            // both directions.
            int before = Hud::GetTutorialPromptShown().moveCount;
            m_player.position.y = still->GetPosition().y + h.runnerAbove;
            prompt.RenderInstance(still, nullptr);
            EXPECT_EQ(Hud::GetTutorialPromptShown().moveCount, before + (h.moves ? 1 : 0)) << h.runnerAbove;
            if (h.moves) {
                EXPECT_NEAR(Hud::GetTutorialPromptShown().x, 640.0f, 0.01f);
                EXPECT_EQ(Hud::GetTutorialPromptShown().y, -720.0f);
            }
        }
        m_beats.clear();
    }
    jump->Release();
    UnregisterStandInMenuType();
}

// The menu named here is not loaded, so the drift does not depend on a prompt being open. It
// follows the placement's own flag, since the template takes none from an unknown menu.
TEST_F(TriggerBeatsTest, OnlyAFollowingPromptOfWorldZeroLevelSixteenDrifts) {
    const struct {
        int world, level;
        uint8_t follow;
        float vx;
    } cases[] = {{0, 16, 1, -4.27f}, {0, 16, 0, 0.0f}, {0, 15, 1, 0.0f}, {1, 16, 1, 0.0f}};
    LevelMenuTemplate prompt(UnitBeatArgs());
    for (const auto& c : cases) {
        PlayLevel(c.world, c.level);
        BeatInstance* beat = MakeWithParams(&prompt, 5.0f, 0.0f, Prompt("TutNone", c.follow));
        prompt.OnIdle(beat, 0);
        EXPECT_EQ(beat->GetVelocity().x, c.vx) << c.world << "-" << c.level << " follow " << int(c.follow);
        // OnIdle sets the velocity and UpdateInstance applies it. Half a second at -4.27 takes the
        // beat from 5 to 2.865; in the other rows it stays at 5.
        prompt.UpdateInstance(beat, 0.5f);
        EXPECT_FLOAT_EQ(beat->GetPosition().x, 5.0f + 0.5f * c.vx);
    }
}
