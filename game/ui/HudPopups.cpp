// The HUD's short-lived displays: points over the runner's head, the reward
// and costume popups, the checkpoint banner, the target bonus, the loop and
// dance bonus of the running display and the tutorial prompts. Each plays
// one animation and ends with it.

#include <cstdio>
#include <cstring>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RewardTexts.h"
#include "game/save/RunRecord.h"
#include "game/ui/Hud.h"
#include "game/ui/Hud_local.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

// World units added above the top of the runner's bounds.
constexpr float kHeadScoreLift = 1.5f;
// Compared with the animation's own time value, so it is in that unit and not in seconds.
constexpr float kTargetSecondSoundFrame = 90.0f;
constexpr int kTargetSound = 207;
constexpr int kTargetSecondSound = 208;
constexpr int kRingCount = 6;

// One text element per world, indexed by the world 0 to 4.
const char* const kHeadScoreElements[] = {"world1", "world2", "world3", "world4", "world5"};
const char* const kRingElements[kRingCount] = {"ring1", "ring2", "ring3", "ring4", "ring5", "bullseye"};
const char* const kLoopElements[] = {"loopGood", "loopGreat", "loopAwesome", "loopPerfect"};

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

// Leaves the slot free for the next score, as a null menu is what marks a free slot. The resource
// is not released here because it belongs to g_hud.resources, which Unload empties.
void FreeHeadScore(HudHeadScore& slot) {
    delete slot.menu;
    slot = HudHeadScore{};
}

// The menu goes before the reference to the resource it was built from. Resetting the slot
// afterwards drops the stale pointers, and calling this on a free slot does nothing harmful, as
// DeleteHudPrompts relies on.
void FreePrompt(HudTutorialPrompt& slot) {
    delete slot.menu;
    if (slot.resource != nullptr) slot.resource->Release();
    slot = HudTutorialPrompt{};
}

// Shows the bonus of the running display with only element visible.
void PlayBonus(const char* element) {
    Menu* collect = HudMenu(kHudCollect);
    if (collect == nullptr) return;
    // Shows the named loop element and hides its siblings, so a bonus that follows another closely
    // leaves no earlier text behind. For "dance" no loop element matches.
    for (const char* loop : kLoopElements) collect->SetWidgetVisible(loop, std::strcmp(loop, element) == 0);
    collect->SetWidgetVisible("dance", std::strcmp("dance", element) == 0);
    // State 4 ends only when all of the menu's animations have stopped. A looping "Idle" left
    // running would prevent that, and the display would not return to its idle state.
    collect->StopAnimations();
    GetHudData().collectState = 4;
    collect->PlayAnimationOnce(collect->FindAnimation("bonus"));
}

// A popup whose state is 1 while its animations play.
void UpdatePopup(int menuIndex, int32_t& state, float dt) {
    Menu* menu = HudMenu(menuIndex);
    // Without a menu the state stays as it is; DeleteMenus is what clears it then.
    if (state == 0 || menu == nullptr) return;
    menu->Update(dt);
    // Back at 0 the popup is no longer drawn and the next request is accepted.
    if (state == 1 && menu->AreAnimationsStopped()) state = 0;
}

}  // namespace

void DeleteHudHeadScores() {
    for (HudHeadScore& slot : GetHudData().headScores) FreeHeadScore(slot);
}

void DeleteHudPrompts() {
    for (HudTutorialPrompt& slot : GetHudData().prompts) FreePrompt(slot);
}

void UpdateHudHeadScores(float dt) {
    for (HudHeadScore& slot : GetHudData().headScores) {
        if (slot.menu == nullptr || slot.showing == 0) continue;
        slot.menu->Update(dt);
        // The slot is freed in the same step in which the animation ends, so a new score can take
        // it at once.
        if (slot.menu->AreAnimationsStopped()) FreeHeadScore(slot);
    }
}

void DrawHudHeadScores() {
    for (HudHeadScore& slot : GetHudData().headScores) {
        if (slot.menu == nullptr || slot.showing != 1) continue;
        // The position is applied at each draw, because UpdateHeadScorePositions may have
        // projected the score to a new place since the last one.
        if (Widget* root = slot.menu->GetRoot()) root->SetPosition(slot.screenPosition);
        slot.menu->DrawInPlace();
    }
}

void UpdateHudPrompts(float dt) {
    for (HudTutorialPrompt& slot : GetHudData().prompts) {
        if (slot.menu == nullptr) continue;
        slot.menu->Update(dt);
        if (slot.menu->AreAnimationsStopped()) FreePrompt(slot);
    }
}

void DrawHudPrompts() {
    for (HudTutorialPrompt& slot : GetHudData().prompts)
        if (slot.menu != nullptr) slot.menu->DrawInPlace();
}

void UpdateHudPopups(float dt) {
    HudData& hud = GetHudData();
    UpdatePopup(kHudReward, hud.rewardState, dt);
    UpdatePopup(kHudCostume, hud.costumeState, dt);
    Menu* checkpoint = HudMenu(kHudCheckpoint);
    if (hud.checkpointShowing != 0 && checkpoint != nullptr) {
        checkpoint->Update(dt);
        if (checkpoint->AreAnimationsStopped()) hud.checkpointShowing = 0;
    }
    Menu* target = HudMenu(kHudTarget);
    if (hud.targetShowing != 0 && target != nullptr) {
        target->Update(dt);
        // The second sound comes partway through the animation: at a time of 90 nothing happens
        // yet, and the first step beyond it plays the sound. The flag keeps later steps from
        // repeating it. The animation's time is read after the update, so it is the current one.
        if (!hud.targetSoundPlayed && hud.targetAnimation != nullptr &&
            hud.targetAnimation->time > kTargetSecondSoundFrame) {
            hud.targetSoundPlayed = true;
            PlayHudSound(kTargetSecondSound);
        }
        if (target->AreAnimationsStopped()) hud.targetShowing = 0;
    }
}

// Drawing order is layering: where popups overlap, the target bonus covers the checkpoint banner,
// which covers the costume popup, which covers the reward popup.
void DrawHudPopups() {
    HudData& hud = GetHudData();
    Menu* reward = HudMenu(kHudReward);
    if (hud.rewardState != 0 && reward != nullptr) reward->Draw();
    Menu* costume = HudMenu(kHudCostume);
    if (hud.costumeState != 0 && costume != nullptr) costume->Draw();
    Menu* checkpoint = HudMenu(kHudCheckpoint);
    if (hud.checkpointShowing != 0 && checkpoint != nullptr) checkpoint->Draw();
    Menu* target = HudMenu(kHudTarget);
    if (hud.targetShowing != 0 && target != nullptr) target->Draw();
}

namespace Hud {

void ShowScorePopup(int player, int32_t points) {
    // Recorded before the tests below, so requests with zero points or without a HUD are counted
    // too.
    if (Shown* shown = HudRecord::PlayerShown(player)) {
        shown->popupPoints = points;
        ++shown->popupCount;
    }
    // Without the HUD there is nothing to place, and no runner to ask.
    if (player < 0 || player >= kPlayerCount || points <= 0 || HudMenu(kHudStart) == nullptr) return;
    const Player& runner = GetPlayerObject(player);
    float bounds[4];
    runner.GetAnimBounds(bounds);
    Vector4 position = runner.GetPosition();
    // With the runner at a height of 2 and bounds[3] of 1.8, the score is placed at 2 + 1.8 + 1.5
    // = 5.3.
    ShowHeadScore(points, Vector4(position.x, position.y + bounds[3] + kHeadScoreLift, position.z, 0.0f));
}

void ShowHeadScore(int32_t points, const Vector4& worldPosition) {
    HudData& hud = GetHudData();
    // BuildMenus makes no menu for this resource, so its readiness has to be tested here, at the
    // time of use.
    MenuResource* resource = hud.resources[kHudHeadScores];
    // The head scores live with the other menus, from Start to Stop.
    if (points <= 0 || HudMenu(kHudStart) == nullptr || !IsReady(resource)) return;
    HudHeadScore* slot = nullptr;
    for (HudHeadScore& candidate : hud.headScores) {
        if (candidate.menu == nullptr) {
            slot = &candidate;
            break;
        }
    }
    // When all slots are taken the new score is dropped; those already showing are not cut short.
    if (slot == nullptr) return;
    slot->menu = new Menu(resource);
    slot->worldPosition = worldPosition;
    slot->menu->Reset();
    char text[32];
    FormatThousands(text, sizeof text, static_cast<uint64_t>(points));
    int world = GetCurrentWorldIndex();
    // World 2 writes the points into "world3" and blanks the other four. In a world outside 0 to 4
    // all five stay blank.
    for (int i = 0; i < 5; ++i) slot->menu->SetWidgetText(kHeadScoreElements[i], i == world ? text : "");
    slot->showing = 1;
    RestartHudAnimation(slot->menu, slot->menu->FindAnimation("intro"));
}

// Turns each score's world position into a place on the 1280 x 720 overlay. It needs a render
// scene and a device, and without either the scores keep their last screen position.
void UpdateHeadScorePositions(int player) {
    const RenderScene* view = CurrentRenderScene;
    GLRenderDevice* device = CurrentGLRenderDevice();
    if (player != 0 || IsPlayerFinished(0) || view == nullptr || device == nullptr) return;
    float width = static_cast<float>(device->GetTargetWidth());
    float height = static_cast<float>(device->GetTargetHeight());
    // Guards the divisions below against a target without a size.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    // The scores take the runner's current x, so they follow it sideways, while height and depth
    // stay where the points were earned.
    float x = GetPlayerObject(0).GetPosition().x;
    for (HudHeadScore& slot : GetHudData().headScores) {
        if (slot.menu == nullptr) continue;
        float pixel[2];
        // A point that cannot be projected keeps its earlier screen position.
        if (!view->ProjectToScreen(Vector4(x, slot.worldPosition.y, slot.worldPosition.z, 0.0f), pixel)) continue;
        // Converts target pixels to overlay units: on a target 1920 wide, pixel 960 becomes 640.
        slot.screenPosition = Vector4(pixel[0] * 1280.0f / width, pixel[1] * 720.0f / height, 0.0f, 0.0f);
    }
}

void ShowRewardPopup(int reward) {
    // The observer is told of every request, including those dropped below because a popup already
    // shows.
    HudRecord::NoteReward(reward);
    HudData& hud = GetHudData();
    Menu* menu = HudMenu(kHudReward);
    if (menu == nullptr || hud.rewardState != 0 || reward < 0 || reward >= kSaveRewardCount) return;
    const char* text = RewardTexts[reward];
    if (text == nullptr || text[0] == '\0') return;
    menu->SetWidgetText("rewardBody", text);
    MenuAnimation* popup = menu->FindAnimation("popup");
    // Without the animation the state must not become 1, so the popup is given up here.
    if (popup == nullptr) return;
    RestartHudAnimation(menu, popup);
    // Blocks further rewards until UpdatePopup finds the animations stopped.
    hud.rewardState = 1;
}

void ShowCostumePopup(int character, int costume) {
    HudRecord::NoteCostume(character, costume);
    HudData& hud = GetHudData();
    Menu* menu = HudMenu(kHudCostume);
    if (menu == nullptr || hud.costumeState != 0) return;
    const char* name = GetCostumeDisplayName(character, costume);
    if (name == nullptr || name[0] == '\0') return;
    menu->SetWidgetText("costumeBody", name);
    RestartHudAnimation(menu, menu->FindAnimation("popup"));
    hud.costumeState = 1;
}

void ShowCheckpoint() {
    HudRecord::NoteCheckpoint();
    Menu* menu = HudMenu(kHudCheckpoint);
    if (menu == nullptr) return;
    // Unlike a reward, a checkpoint reached while the banner still shows is not dropped: it starts
    // the animation again.
    RestartHudAnimation(menu, menu->FindAnimation("intro"));
    GetHudData().checkpointShowing = 1;
}

void ShowTargetBonus(int ring) {
    HudRecord::NoteTargetBonus(ring);
    Menu* menu = HudMenu(kHudTarget);
    if (menu == nullptr || ring < 1 || ring > kRingCount) return;
    HudData& hud = GetHudData();
    // Kept because UpdateHudPopups reads its time to place the second sound. It points into the
    // menu, so DeleteMenus clears it.
    hud.targetAnimation = menu->FindAnimation("intro");
    if (hud.targetAnimation == nullptr) return;
    // Rings count from 1 and the elements from 0: ring 4 shows "ring4" at index 3, and ring 6
    // shows "bullseye" at index 5.
    for (int i = 0; i < kRingCount; ++i) menu->SetWidgetVisible(kRingElements[i], i == ring - 1);
    hud.targetShowing = 1;
    RestartHudAnimation(menu, hud.targetAnimation);
    PlayHudSound(kTargetSound);
    // Arms the second sound again, also when a new hit interrupts an earlier bonus.
    hud.targetSoundPlayed = false;
}

void ShowLoopBonus(int rank) {
    HudRecord::NoteLoopBonus(rank);
    if (rank < 0 || rank >= 4) return;
    PlayBonus(kLoopElements[rank]);
}

void ShowDanceBonus(int player) {
    // Only the count is kept per player. The bonus itself appears on the one running display,
    // whichever player danced.
    if (Shown* shown = HudRecord::PlayerShown(player)) ++shown->danceBonusCount;
    PlayBonus("dance");
}

void ShowTutorialPrompt(Resource* menu) {
    HudRecord::NoteTutorialOpened(menu);
    // The type test has to come before the cast below, as the caller hands over a plain Resource
    // that may be of another kind.
    if (menu == nullptr || GetResourceIdType(menu->id) != kMenuResourceType || HudMenu(kHudStart) == nullptr) return;
    MenuResource* resource = static_cast<MenuResource*>(menu);
    if (!IsReady(resource)) return;
    HudTutorialPrompt* slot = nullptr;
    for (HudTutorialPrompt& candidate : GetHudData().prompts) {
        if (candidate.menu == nullptr) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr) return;
    slot->menu = new Menu(resource);
    // The prompt holds its own reference, so the resource stays alive while the menu uses it, even
    // if the beat that supplied it lets go. FreePrompt gives the reference back.
    resource->AddRef();
    slot->resource = resource;
    RestartHudAnimation(slot->menu, slot->menu->FindAnimation("intro"));
    bool keyboard = IsKeyboardInputActive();
    // The loop prompt is recognised by its resource name alone, so renaming that file would change
    // which hint appears.
    bool loopPrompt = std::strstr(resource->GetName(), "TutCLoop") != nullptr;
    // One hint shows: the loop's prompt has keys of its own.
    slot->menu->SetWidgetVisible("buttonsDefault", keyboard && !loopPrompt);
    slot->menu->SetWidgetVisible("buttonsKeyboard", keyboard && loopPrompt);
    slot->menu->SetWidgetVisible("buttonsController", !keyboard);
}

void SetTutorialPromptPosition(Resource* menu, float x, float y) {
    HudRecord::NoteTutorialMoved(menu, x, y);
    if (menu == nullptr) return;
    for (HudTutorialPrompt& slot : GetHudData().prompts) {
        // Matched by resource and not by slot, so two prompts opened from the same resource move
        // together.
        if (slot.menu == nullptr || slot.resource != menu) continue;
        if (Widget* root = slot.menu->GetRoot()) root->SetPosition(x, y);
    }
}

}  // namespace Hud
