/*
 * Counts a finished run's score up on screen, part by part, then waits for continue or retry.
 * Update drives UpdateTally: a counting step runs through UpdateCount until its target is reached,
 * then comes a pause, then the step NextStep picked, or the choice when none is left. After Start,
 * steps change through SetStep, which fixes the score the next bonus builds on and prepares the
 * count. Input sets m_skip or m_choice, and Leave reads the choice once the outro has ended. Rows
 * and bonuses come from player 0's record, while the counters are indexed by the first active
 * local player.
 */
#include "game/ui/ChallengeEnd1PScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/WorldMapScreen.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr const char* kMenuFile = "Menus/ChallengeEnd1P.qzmenu";
constexpr int kBossLevel = 19;
constexpr int kLastWorld = 4;
constexpr int kFinaleCutscene = 6;
constexpr int kResultsSoundGroup = 27;
constexpr SoundId kPerfectSound = 0;
constexpr SoundId kFirstTickSound = 17;
// With the first at 17, the ticks use sounds 17 to 24.
constexpr int kTickSoundCount = 8;
constexpr SoundId kPerfectPlusSound = 203;
constexpr SoundId kContinueSound = 204;
constexpr SoundId kRetrySound = 205;
// A large figure is counted in about this many updates.
constexpr int32_t kCountUpdates = 60;
constexpr int kLocalPlayers = 4;

void PlayResultsSound(SoundId sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(SoundIdToEvent(sound), 1.0f);
}

RunRecord* RecordOf(int player) { return GetRunRecord(player); }

// The first active local slot; -1 with none.
int CountingPlayer() {
    for (int p = 0; p < kLocalPlayers; ++p)
        if (Players::IsActive(p)) return p;
    return -1;
}

// Relies on the counting steps being consecutive in ResultsStep, from score (2) to perfect (7).
bool IsCountingStep(ResultsStep step) { return step >= kResultsScore && step <= kResultsPerfect; }

// Integer division, with a result of at least 1 so that a count moves on. A target of 1234 steps
// by 20 and takes 62 updates; 119 steps by 1 and takes 119.
int32_t CountStepSize(int32_t target) { return target >= kCountUpdates ? target / kCountUpdates : 1; }

void SetTextColour(Menu* menu, const char* name, const uint8_t colour[4]) {
    auto* text = dynamic_cast<TextWidget*>(menu->FindWidget(name));
    // The cast gives null both for a missing widget and for one that is not a text widget; either
    // is passed over.
    if (text == nullptr) return;
    WidgetColor c;
    c.r = colour[0] / 255.0f;
    c.g = colour[1] / 255.0f;
    c.b = colour[2] / 255.0f;
    c.a = colour[3] / 255.0f;
    text->SetColor(c);
}

void SetNumber(Menu* menu, const char* name, int32_t value) {
    // The longest 32-bit value, -2147483648, needs 12 characters with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    menu->SetWidgetText(name, text);
}

// truncate(bonus x count / max(1, collected)) in floating point: the bonus
// the pieces earned spread over the count.
int32_t SpreadBonus(int32_t bonus, int32_t count, int32_t collected) {
    // The cast to double comes before the product, so a large bonus times count cannot overflow an
    // int. The floor of 1 avoids dividing by zero. A bonus of 1000 for 3 pieces gives 333, 666 and
    // 1000 at counts 1, 2 and 3.
    double spread = static_cast<double>(bonus) * count / std::max(1.0, static_cast<double>(collected));
    return static_cast<int32_t>(spread);
}

}  // namespace

ChallengeEnd1PScreen::~ChallengeEnd1PScreen() = default;

void ChallengeEnd1PScreen::Init() { m_menuResource = MenuResource::Load(kMenuFile); }

void ChallengeEnd1PScreen::Shutdown() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void ChallengeEnd1PScreen::Load() {
    m_ownsSoundGroup = false;
    // The flag records whether this screen loaded the group itself; Start begins the loop sound
    // only in that case.
    if (!IsSoundGroupLoaded(kResultsSoundGroup)) {
        LoadSoundGroup(kResultsSoundGroup);
        m_ownsSoundGroup = true;
    }
}

void ChallengeEnd1PScreen::Start() {
    delete m_menu;
    m_menu = m_menuResource != nullptr ? new Menu(m_menuResource) : Menu::CreateEmpty("ChallengeEnd1P", 1280, 720);
    m_menu->SetListener(this);
    const int world = GetCurrentWorldIndex();
    const bool boss = GetCurrentLevelIndex() == kBossLevel;
    const bool alternateExit = IsAlternateExitTaken();
    m_stepStartScore = 0;
    m_shownScore = 0;
    m_perfectPlusAnimation = nullptr;
    m_left = false;
    m_menu->Reset();
    const uint8_t dim[4] = {165, 165, 165, 255};
    const uint8_t full[4] = {255, 255, 255, 255};
    // Both colours are set before ShowGoldCount and ShowPlusCount, which read them and draw their
    // rows dimmed at a count of 0.
    std::copy(dim, dim + 4, m_dimColour);
    std::copy(full, full + 4, m_fullColour);

    // The record may be null. The gold total is then 0, and the treasure row, the key row and the
    // checkpoint bonus stay hidden.
    RunRecord* record = RecordOf(0);
    m_menu->SetWidgetVisible("gold", !boss);
    m_menu->SetWidgetVisible("goldNone", true);
    m_menu->SetWidgetVisible("goldSome", false);
    m_goldTotal = record != nullptr ? record->GetGoldTotal() : 0;
    ShowGoldCount(0, 0);
    m_menu->SetWidgetVisible("pluses", !boss);
    m_menu->SetWidgetVisible("plusNone", true);
    m_menu->SetWidgetVisible("plusSome", false);
    // Worlds 5 and 6 show a total of 0 pluses, the others 4. Like m_goldTotal, it must be set
    // before the Show call that prints it.
    m_plusTotal = world == 5 || world == 6 ? 0 : 4;
    ShowPlusCount(0, 0);
    m_menu->SetWidgetVisible("treasure", record != nullptr && record->GetTreasureIndex() > 0);
    m_menu->SetWidgetVisible("treasurePic", true);
    m_menu->SetWidgetVisible("treasureCheck", false);
    const bool specialDone = SaveGame::IsWorldSpecialLevelCompleted(world);
    m_menu->SetWidgetVisible("key", record != nullptr && record->GetKeyTotal() > 0);
    // The row starts as locked or empty by the state of the world's special level. SetStep later
    // swaps empty for full, which fits because NextStep admits the key step only when that level
    // is completed.
    m_menu->SetWidgetVisible("keyLocked", !specialDone);
    m_menu->SetWidgetVisible("keyEmpty", specialDone);
    m_menu->SetWidgetVisible("keyFull", false);
    m_menu->SetWidgetVisible("boss", boss);
    m_menu->SetWidgetText("score", "0");
    m_menu->SetWidgetVisible("alternateExit", alternateExit);
    m_menu->SetWidgetVisible("perfect", false);
    m_menu->SetWidgetVisible("perfectPlus", false);
    if (auto* card = dynamic_cast<ProceduralImage*>(m_menu->FindWidget("characterCard"))) {
        const Player& player = GetPlayerObject(0);
        // A costume outside the list names no card: nothing to request.
        const char* cardName = GetCostumeCardName(player.GetCharacter(), player.GetCostume());
        if (cardName[0] != '\0') card->AddImage(0, cardName);
        card->SetImage(0);
    }
    m_menu->SetWidgetVisible("checkpointBonus", record != nullptr && !record->HasReachedCheckpoint());
    m_menu->PlayAnimationOnce(m_menu->FindAnimation("intro"));
    // Jumping to the end of the closing animation puts the leaderboard in its closed pose at once,
    // without showing it close.
    if (MenuAnimation* closed = m_menu->FindAnimation("leaderboardOutro")) {
        m_menu->PlayAnimationOnce(closed);
        closed->SetTime(static_cast<float>(closed->length));
    }
    m_menu->SetWidgetVisible("leaderboardText", false);
    m_menu->SetWidgetVisible("leaderboardButton1", false);
    m_menu->SetWidgetVisible("leaderboardButton2", false);
    m_step = kResultsIntro;
    // Reset here and nowhere else, so one press skips all that is left of a visit's tally.
    m_skip = false;
    if (m_ownsSoundGroup) StartMenuLoopSound();
    ShowButtonPrompts(IsKeyboardInputActive());
}

void ChallengeEnd1PScreen::Stop() {
    StopMenuLoopSound();
    delete m_menu;
    m_menu = nullptr;
    // The pointer was found in the menu just deleted, so it must not outlive it.
    m_perfectPlusAnimation = nullptr;
}

void ChallengeEnd1PScreen::Unload() { UnloadSoundGroup(kResultsSoundGroup); }

void ChallengeEnd1PScreen::Update(float dt) {
    // The sounds are stepped before the early return, so they go on while a popup holds the input
    // and the tally stands still.
    UpdateSoundInStep(dt);
    UpdateMenuLoopSound(dt);
    if (ErrorPopup::IsBlockingInput() || m_menu == nullptr) return;
    // The menu moves first, so UpdateTally sees an intro or outro that ended in this same update.
    m_menu->Update(dt);
    UpdateTally(dt);
    // The pointer doubles as the pending flag: SetStep sets it, and clearing it here makes the
    // sound play once.
    if (m_perfectPlusAnimation != nullptr && m_perfectPlusAnimation->time >= kResultsPerfectPlusSoundFrame) {
        m_perfectPlusAnimation = nullptr;
        PlayResultsSound(kPerfectPlusSound);
    }
}

void ChallengeEnd1PScreen::RenderOverlay(bool) {
    if (m_menu == nullptr) return;
    ::RenderScene scene;
    SetScreenProjection(scene.projection);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool ChallengeEnd1PScreen::OnButtonDown(const InputEvent& event) {
    return OnInput(IsKeyMenuAccept(event), IsKeyMenuAlt1(event), false, event);
}

bool ChallengeEnd1PScreen::OnPadButtonDown(const InputEvent& event) {
    return OnInput(IsPadMenuAccept(event), IsPadMenuAlt1(event), true, event);
}

void ChallengeEnd1PScreen::OnInputModeChanged(bool keyboardActive) { ShowButtonPrompts(keyboardActive); }

bool ChallengeEnd1PScreen::OnInput(bool accept, bool alt1, bool padEvent, const InputEvent& event) {
    // While the tally can be skipped every event is used up here, so the press that skips cannot
    // also make the choice.
    if (CanSkip()) {
        if (accept || alt1) m_skip = true;
        return true;
    }
    // The intro, the outro and a tally already being skipped use up input too, without acting on
    // it.
    if (m_step != kResultsChoice) return true;
    if (accept) {
        Continue();
        return true;
    }
    if (alt1) {
        Retry();
        return true;
    }
    if (m_menu == nullptr) return true;
    return padEvent ? m_menu->OnPadButtonDown(event) : m_menu->OnKeyDown(event);
}

void ChallengeEnd1PScreen::ShowButtonPrompts(bool keyboardActive) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboardActive);
    m_menu->SetWidgetVisible("buttonsController", !keyboardActive);
}

void ChallengeEnd1PScreen::ShowRowCount(const char* slash, const char* num, const char* total, int32_t count,
                                        int32_t all) {
    const uint8_t* colour = count > 0 ? m_fullColour : m_dimColour;
    for (const char* name : {slash, num, total}) SetTextColour(m_menu, name, colour);
    SetNumber(m_menu, num, count);
    SetNumber(m_menu, total, all);
}

void ChallengeEnd1PScreen::ShowGoldCount(int player, int32_t count) {
    if (player == 0) ShowRowCount("slashGold", "numGold", "totalGold", count, m_goldTotal);
}

void ChallengeEnd1PScreen::ShowPlusCount(int player, int32_t count) {
    if (player == 0) ShowRowCount("slashPlus", "numPlus", "totalPlus", count, m_plusTotal);
}

void ChallengeEnd1PScreen::ShowScore(int player, int32_t score) {
    if (player != 0) return;
    // Without the clamp the cast would turn a negative score into a huge unsigned number.
    // m_shownScore still keeps the value as passed in.
    const int32_t shown = std::max<int32_t>(score, 0);
    char text[32];
    FormatThousands(text, sizeof text, static_cast<uint64_t>(shown));
    if (m_menu != nullptr) m_menu->SetWidgetText("score", text);
    m_shownScore = score;
}

void ChallengeEnd1PScreen::SetStep(ResultsStep step) {
    // The coming step adds its bonus to the score shown now. The pause stores it as well, and
    // since the score does not move during a pause, the next step starts from the same figure.
    m_stepStartScore = m_shownScore;
    const int p = CountingPlayer();
    // With no active local player the step still changes, but no target, widget, animation or
    // sound is touched.
    if (p < 0) {
        m_step = step;
        return;
    }
    RunRecord* own = RecordOf(p);
    RunRecord* first = RecordOf(0);
    switch (step) {
        case kResultsPause:
            m_pauseTime = kResultsPauseTime;
            break;
        case kResultsScore:
        case kResultsGold:
        case kResultsPluses:
            // The base score comes from the counting player's record, gold and pluses from player
            // 0's. A missing record gives a target of 0, which UpdateCount finishes in one update.
            if (step == kResultsScore) {
                m_target[p] = own != nullptr ? own->GetBaseScore() : 0;
            } else if (step == kResultsGold) {
                m_menu->SetWidgetVisible("goldSome", true);
                m_menu->SetWidgetVisible("goldNone", false);
                m_target[p] = first != nullptr ? first->GetGold() : 0;
            } else {
                m_menu->SetWidgetVisible("plusSome", true);
                m_menu->SetWidgetVisible("plusNone", false);
                m_target[p] = first != nullptr ? first->GetModeIndex() : 0;
            }
            m_count[p] = 0;
            m_stepSize[p] = CountStepSize(m_target[p]);
            break;
        case kResultsTreasure:
        case kResultsKey:
        case kResultsPerfect:
            if (step == kResultsTreasure) {
                m_menu->SetWidgetVisible("treasurePic", false);
                m_menu->SetWidgetVisible("treasureCheck", true);
            } else if (step == kResultsKey) {
                m_menu->SetWidgetVisible("keyEmpty", false);
                m_menu->SetWidgetVisible("keyFull", true);
            } else {
                m_menu->SetWidgetVisible("perfect", true);
                PlayResultsSound(kPerfectSound);
                // Only the perfect+ branch arms the pointer that Update watches for the delayed
                // sound.
                if (own == nullptr || !own->IsPerfectPlus()) {
                    m_menu->PlayAnimationOnce(m_menu->FindAnimation("perfect"));
                } else {
                    m_menu->SetWidgetVisible("perfectPlus", true);
                    m_perfectPlusAnimation = m_menu->FindAnimation("perfectPlus");
                    m_menu->PlayAnimationOnce(m_perfectPlusAnimation);
                }
                RumbleSlotStrong(0, kResultsPerfectRumbleDelay);
            }
            // With a target of 1 the step finishes in a single update and its bonus lands in one
            // go.
            m_count[p] = 0;
            m_target[p] = 1;
            m_stepSize[p] = 1;
            break;
        case kResultsOutro:
            m_menu->StopAnimations();
            m_menu->PlayAnimationOnce(m_menu->FindAnimation("outro"));
            FadeOutMenuLoopSound();
            break;
        case kResultsIntro:
        case kResultsChoice:
            break;
    }
    m_step = step;
}

ResultsStep ChallengeEnd1PScreen::NextStep(ResultsStep finished) {
    const RunRecord* record = RecordOf(0);
    // A finished step outside score to key leads to the choice, perfect included, since no
    // counting step follows it. The check also keeps the table index in range, as the loop then
    // starts at gold or later.
    if (record == nullptr || finished < kResultsScore || finished >= kResultsPerfect) return kResultsChoice;
    const int world = GetCurrentWorldIndex();
    // The order must match ResultsStep from gold to perfect, because the loop indexes by step
    // minus kResultsGold. After the score, a run with no gold and 2 pluses fails entry 0 and
    // passes entry 1, so the pluses come next.
    const bool conditions[] = {
        record->GetGold() > 0,
        record->GetModeIndex() > 0,
        record->GetTreasureIndex() > 0 && record->HasTreasure(),
        SaveGame::IsWorldSpecialLevelCompleted(world) && record->GetKeyTotal() > 0 && record->GetKeys() > 0,
        record->IsPerfect(),
    };
    for (int step = finished + 1; step <= kResultsPerfect; ++step)
        if (conditions[step - kResultsGold]) return static_cast<ResultsStep>(step);
    return kResultsChoice;
}

void ChallengeEnd1PScreen::UpdateTally(float dt) {
    switch (m_step) {
        case kResultsIntro:
            if (!m_menu->IsAnimationPlaying("intro")) {
                m_menu->StopAnimations();
                m_menu->PlayAnimation(m_menu->FindAnimation("idle"));
                SetStep(kResultsScore);
            }
            return;
        case kResultsPause:
            m_pauseTime -= dt;
            // A skip cuts the pause short, so each remaining step takes two updates: one to fill
            // the count and one to pass the pause.
            if (m_skip || m_pauseTime <= 0.0f) SetStep(m_nextStep);
            return;
        case kResultsOutro:
            // Called again in each update after the outro ends, so a Leave held back by a pending
            // save gets another try.
            if (!m_menu->IsAnimationPlaying("outro")) Leave();
            return;
        case kResultsChoice:
            return;
        default:
            break;
    }
    if (!IsCountingStep(m_step)) return;
    const int p = CountingPlayer();
    if (p >= 0) UpdateCount(p);
}

void ChallengeEnd1PScreen::UpdateCount(int p) {
    if (m_skip) {
        m_count[p] = m_target[p];
    } else {
        // The minimum stops the last step at the target: 125 counts by 2 to 124 in 62 updates,
        // then lands on 125.
        m_count[p] = std::min(m_count[p] + m_stepSize[p], m_target[p]);
        // Advances before it is used, so from a stored 0 the first tick is sound 18; after index 7
        // it wraps to 0, sound 17.
        m_tickIndex = (m_tickIndex + 1) % kTickSoundCount;
    }
    const int32_t c = m_count[p];
    if (m_step == kResultsGold) ShowGoldCount(p, c);
    if (m_step == kResultsPluses) ShowPlusCount(p, c);
    if (p == 0) {
        const RunRecord* record = RecordOf(0);
        const int32_t s = m_stepStartScore;
        // In the score step the count itself is the score; the later steps add their bonus to s.
        int32_t v = c;
        if (record != nullptr) {
            switch (m_step) {
                case kResultsGold:
                    // Worked out afresh from the starting score and the whole count, so truncation
                    // does not pile up. From 5000, with 1000 points for 3 gold, the score reads
                    // 5333, 5666, then 6000.
                    v = s + SpreadBonus(record->GetBonusPoints(kBonusGold), c, record->GetGold());
                    break;
                case kResultsPluses:
                    v = s + SpreadBonus(record->GetBonusPoints(kBonusModeUps), c, record->GetModeIndex());
                    break;
                case kResultsTreasure:
                    v = s + record->GetBonusPoints(kBonusTreasure) * c;
                    break;
                case kResultsKey:
                    v = s + record->GetBonusPoints(kBonusKeys) * c;
                    break;
                case kResultsPerfect:
                    v = s + (record->GetPerfectBonus() + record->GetPerfectPlusBonus() + record->GetTargetBonus()) * c;
                    break;
                default:
                    break;
            }
        }
        ShowScore(0, std::max<int32_t>(v, 0));
    }
    // A target of 0 is met on the first update. NextStep must run before SetStep, which replaces
    // m_step with the pause.
    if (c >= m_target[p]) {
        m_nextStep = NextStep(m_step);
        SetStep(kResultsPause);
    }
    // Also plays for the final count, although m_step is already the pause by then.
    if (!m_skip) PlayResultsSound(kFirstTickSound + m_tickIndex);
}

void ChallengeEnd1PScreen::Leave() {
    // A pending save holds the switch back, and m_left lets it happen once although UpdateTally
    // keeps calling while the outro step lasts.
    if (m_left || SaveGame::IsSavePending()) return;
    m_left = true;
    if (m_choice == kResultsRetry) {
        SwitchToScreen(kMenuGame);
        return;
    }
    const int world = GetCurrentWorldIndex();
    if (GetCurrentLevelIndex() != kBossLevel) {
        SwitchToScreen(kMenuLevelMap);
    } else if (world == kLastWorld) {
        CutsceneScreen::SetCutscene(kFinaleCutscene);
        SwitchToScreen(kMenuCutscene);
    } else if (world >= 0 && world < kLastWorld) {
        // After the boss level of world 2, the map opens with world 3 selected.
        WorldMapScreen::SetSelectedWorld(world + 1);
        SwitchToScreen(kMenuWorldMap);
    } else {
        // A boss level of a world with no next world on the map.
        SwitchToScreen(kMenuLevelMap);
    }
}

bool ChallengeEnd1PScreen::CanSkip() const {
    // True in the pause and the counting steps, until the first press has set m_skip.
    return !m_skip && m_step != kResultsIntro && m_step != kResultsChoice && m_step != kResultsOutro;
}

void ChallengeEnd1PScreen::Continue() {
    PlayResultsSound(kContinueSound);
    SetStep(kResultsOutro);
    // Setting the choice after SetStep is soon enough: Leave reads it from a later Update, once
    // the outro is over.
    m_choice = kResultsContinue;
}

void ChallengeEnd1PScreen::Retry() {
    PlayResultsSound(kRetrySound);
    SetStep(kResultsOutro);
    m_choice = kResultsRetry;
}
