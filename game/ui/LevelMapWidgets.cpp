/*
 * Puts a world's level map on screen from separate small menus: one per level node and one for the
 * player icon, each with its root at map pixels. Setup builds them from the level table and the
 * save game and has to run before SelectNode or Navigate can do anything. Navigate only judges a
 * direction and hands back a level, which the caller passes to SelectNode to start the walk.
 * Update then moves the icon and derives the scroll from it, and the two layers draw the menus
 * shifted by that same scroll.
 */
#include "game/ui/LevelMapWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/TextureHandle.h"
#include "engine/resource/ResourceManager.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/ProceduralImage.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr int kAlphaBlend = 1;
constexpr float kArrived = 0.01f;

const char* const kPerfectBadges[3] = {"perfectEasy", "perfectNormal", "perfectHard"};
const char* const kPerfectPlusBadges[3] = {"perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard"};

// The node-state widgets, which the icon's copy of the menu never shows.
const char* const kNodeStateWidgets[] = {
    "levelAvailable", "levelBeaten",  "levelPerfect",    "levelBoss",         "perfectEasy",
    "perfectNormal",  "perfectHard",  "perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard",
    "iconLock",       "goldRequired", "keyVault",
};

void PlayLooped(Menu* menu, const char* name) { menu->PlayAnimationLooped(menu->FindAnimation(name)); }

// Shown in its last pose, as after its animation has played.
void ShowFinished(Menu* menu, const char* name, bool shown) {
    menu->SetWidgetVisible(name, shown);
    if (!shown) return;
    MenuAnimation* animation = menu->FindAnimation(name);
    if (animation == nullptr) return;
    // The animation is started and then moved to its end, so a badge earned long ago appears in
    // its final pose instead of playing again on each refresh.
    menu->PlayAnimationOnce(animation);
    animation->SetTime(static_cast<float>(animation->length));
}

// The kind is tested before the cast, because only a custom widget has a className to compare. The
// name alone does not prove the C++ type, so callers follow up with a dynamic_cast.
bool IsCustomOfClass(const Widget* widget, const char* className) {
    return widget != nullptr && widget->GetType() == kWidgetCustom &&
           std::strcmp(static_cast<const CustomWidget*>(widget)->className, className) == 0;
}

void PlaySoundId(int sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(SoundIdToEvent(sound), 1.0f);
}

Widget* ParentOf(Menu* menu, const WidgetDefinition* definition) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    // The parent index is a little-endian 16-bit field read by byte offset. The signed cast
    // matters: stored bytes FF FF become -1, not 65535.
    return menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
}

void Apply(Widget* widget, const WidgetDefinition* definition) {
    widget->ApplyDefinition(reinterpret_cast<const uint8_t*>(definition));
}

float NodeDistance(const Vector4& from, const LevelMapNode* node) {
    float dx = node->info.mapX - from.x;
    float dy = node->info.mapY - from.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Draws a menu with its root moved up by the scroll, then puts the root back.
void DrawScrolled(Menu* menu, float scroll) {
    Widget* root = menu->GetRoot();
    if (root == nullptr) return;
    // The position is copied before the move so that the exact value can be put back. A node at y
    // 900 with scroll 540 is drawn at 360. Left unrestored, the shift would add up each frame, and
    // the icon would walk from the wrong place, since its root is its only record of position.
    Vector4 position = root->transform.position;
    root->SetPosition(position.x, position.y - scroll);
    menu->DrawInPlace();
    root->SetPosition(position.x, position.y);
}

}  // namespace

const char* GetDifficultyName(int difficulty) {
    static const char* const kNames[3] = {"Quite Easy", "Just Right", "Rather Hard"};
    return difficulty >= 0 && difficulty < 3 ? kNames[difficulty] : "";
}

// Needs info filled in first, as the level and its gold and retro fields come from there. Every
// widget is set from the save game, so it can be called again after progress changes.
void LevelMapNode::Refresh(int world) {
    const int level = info.level;
    bool perfect[3];
    bool plus[3];
    bool anyPerfect = false;
    for (int d = 0; d < 3; ++d) {
        const SaveLevelResult* result = SaveGame::GetLevelResult(world, level, d);
        // A level with no stored result counts as neither perfect nor perfect plus.
        perfect[d] = result != nullptr && result->perfect != 0;
        plus[d] = result != nullptr && result->perfectPlus != 0;
        anyPerfect = anyPerfect || perfect[d];
    }
    PlayLooped(menu, "idle");

    // Navigate later reads this stored flag, not the save game, to decide whether the icon may
    // walk here.
    available = SaveGame::IsLevelUnlocked(world, level);
    retroAvailable = available && IsRetroLevel(info.retroWorld, info.retroLevel) &&
                     SaveGame::IsLevelUnlocked(info.retroWorld, info.retroLevel);

    const bool beaten = SaveGame::IsLevelCompletedAtCurrentDifficulty(world, level);
    // A perfect on any difficulty hides both the available and the beaten look, while beaten
    // itself looks at the current difficulty only. The boss level never shows levelPerfect: with a
    // perfect it is left with levelBoss alone.
    menu->SetWidgetVisible("levelAvailable", !anyPerfect && available && !beaten);
    menu->SetWidgetVisible("levelBeaten", !anyPerfect && available && beaten);
    menu->SetWidgetVisible("levelBoss", level == kBossLevelIndex && available);
    menu->SetWidgetVisible("levelPerfect", anyPerfect && level != kBossLevelIndex);

    // A badge that a celebration is about to play stays hidden until then.
    const LevelMapScreen::Note pending = LevelMapScreen::GetPerfectNote();
    const LevelMapScreen::Note pendingPlus = LevelMapScreen::GetPerfectPlusNote();
    const bool perfectHere = pending.world == world && pending.level == level;
    const bool plusHere = pendingPlus.world == world && pendingPlus.level == level;
    for (int d = 0; d < 3; ++d) {
        // A perfect plus also brings up the plain perfect badge. With plus[1] set and nothing
        // pending, both badges of difficulty 1 show. If that plus is still pending here, plusShown
        // is false and the plain badge depends on perfect[1] alone.
        bool plusShown = plus[d] && !(plusHere && pendingPlus.difficulty == d);
        bool perfectShown = (perfect[d] || plusShown) && !(perfectHere && pending.difficulty == d);
        ShowFinished(menu, kPerfectPlusBadges[d], plusShown);
        ShowFinished(menu, kPerfectBadges[d], perfectShown);
    }

    const LevelInfo* vault = FindWorldSpecialLevel(world);
    menu->SetWidgetVisible("keyVault", vault != nullptr && vault->level == level);
    const bool vaultOpen = SaveGame::IsWorldSpecialLevelCompleted(world);
    menu->SetWidgetVisible("vaultOpen", vaultOpen);
    menu->SetWidgetVisible("vaultClosed", !vaultOpen);

    // The padlock stays only for a level that is still locked and has a gold price; a level locked
    // for another reason shows none. Sixteen characters hold any 32-bit int with its sign and
    // terminator.
    if (info.goldRequired > 0 && !available) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", info.goldRequired);
        menu->SetWidgetText("goldRequired", text);
    } else {
        menu->SetWidgetVisible("iconLock", false);
    }
}

Vector4 LevelMapPlayerIcon::GetPosition() const {
    Widget* root = menu->GetRoot();
    return root != nullptr ? root->transform.position : Vector4(0.0f, 0.0f, 0.0f, 0.0f);
}

void LevelMapPlayerIcon::SetPosition(float x, float y) {
    if (Widget* root = menu->GetRoot()) root->SetPosition(x, y);
}

void LevelMapPlayerIcon::Update(float dt) {
    if (target != nullptr) {
        Vector4 position = GetPosition();
        // A bump turns round once it is more than 25 pixels from home. At 200 pixels a second and
        // 60 updates a second, a step is about 3.3 pixels, so the eighth step reaches 26.7 and the
        // next update heads back. Only bouncing is cleared here; slow lasts until the icon is
        // home, which keeps the return at bump speed.
        if (bouncing && home != nullptr && NodeDistance(position, home) > kIconBumpReach) {
            target = home;
            bouncing = false;
        }
        float distance = NodeDistance(position, target);
        if (distance > kArrived) {
            // The step is capped at the remaining distance, so a long frame cannot overshoot.
            // Walking at 1000 with dt 0.016 allows 16 pixels; with 10 left the step is 10, t is 1
            // and the icon lands on the node. The kArrived test also keeps the division away from
            // zero.
            float step = std::min((slow ? kIconBumpSpeed : kIconWalkSpeed) * dt, distance);
            float t = step / distance;
            SetPosition(position.x + (target->info.mapX - position.x) * t,
                        position.y + (target->info.mapY - position.y) * t);
        } else {
            // Arrival makes the reached node the new home, the place a later bump returns to.
            home = target;
            target = nullptr;
            slow = false;
            bouncing = false;
        }
    }
    menu->Update(dt);
}

LevelMapWidget::LevelMapWidget(Menu* menu_, Widget* parent_) : CustomWidget(menu_, parent_, kLevelMapClass) {}

LevelMapWidget::~LevelMapWidget() { Clear(); }

// Deletes each menu before the record that points to it, and leaves every pointer null so that
// Setup can run again or the destructor can follow. current only borrows a node; with it null, the
// next SelectNode places the icon instead of walking it.
void LevelMapWidget::Clear() {
    for (LevelMapNode*& node : nodes) {
        if (node == nullptr) continue;
        delete node->menu;
        delete node;
        node = nullptr;
    }
    if (icon != nullptr) {
        delete icon->menu;
        delete icon;
        icon = nullptr;
    }
    if (background != nullptr) background->Release();
    background = nullptr;
    current = nullptr;
}

void LevelMapWidget::Setup(int world_) {
    // Drops the previous world first, since the pointers below are overwritten without a check.
    Clear();
    world = world_;
    char file[64];
    // Worlds count from 0 but the picture files from 1: world 0 loads Level1Backg.
    std::snprintf(file, sizeof file, "Textures/Level%dBackg.qztex", world + 1);
    TextureHandle* texture = TextureHandle::FromName(file);
    background = Material::CreateFromTexture(texture, kAlphaBlend);
    texture->Release();

    // One resource serves all the node menus and the icon's menu, so this reference is held until
    // the last of them has been built.
    MenuResource* icons = static_cast<MenuResource*>(ResourceManager::LoadNow(kNodeIconsMenu));
    for (int level = 0; level < kLevelTableLevels; ++level) {
        LevelMapNode* node = new LevelMapNode;
        node->menu = new Menu(icons);
        node->info = GetLevelInfo(world, level);
        if (Widget* root = node->menu->GetRoot()) root->SetPosition(node->info.mapX, node->info.mapY);
        node->Refresh(world);
        nodes[level] = node;
    }

    icon = new LevelMapPlayerIcon;
    icon->menu = new Menu(icons);
    Widget* picture = icon->menu->FindWidget("playerIconLayer");
    if (ProceduralImage* image =
            IsCustomOfClass(picture, "ProceduralImage") ? dynamic_cast<ProceduralImage*>(picture) : nullptr) {
        int character = static_cast<int>(GetPlayerCharacter(0));
        int costume = static_cast<int>(GetPlayerCostume(0));
        const char* iconFile = GetCostumeMapIconName(character, costume);
        // Without a character list there is no icon to show.
        if (iconFile[0] != '\0') image->AddImage(0, iconFile);
        image->SetImage(0);
    }
    for (const char* state : kNodeStateWidgets) icon->menu->SetWidgetVisible(state, false);
    PlayLooped(icon->menu, "idle");
    icons->Release();

    const WorldInfo& row = GetWorldInfo(world);
    // These read the save game and player 0's difficulty once; Update does not refresh them, so
    // later changes need another Setup.
    menu->SetWidgetVisible(row.characterElement, SaveGame::IsCharacterUnlocked(row.character));
    menu->SetWidgetVisible("bossIcon", SaveGame::IsLevelUnlocked(world, kBossLevelIndex));
    menu->SetWidgetText("difficulty", GetDifficultyName(GetPlayerDifficulty(0)));
}

void LevelMapWidget::SelectNode(int level) {
    LevelMapNode* node = GetNode(level);
    if (node == nullptr || icon == nullptr) return;
    // Having a selection means the icon already stands on the map and should walk. Clearing the
    // two flags cancels a bump under way and lets the scroll follow again.
    if (current != nullptr) {
        icon->target = node;
        icon->slow = false;
        icon->bouncing = false;
    } else {
        icon->SetPosition(node->info.mapX, node->info.mapY);
        icon->home = node;
        icon->target = nullptr;
    }
    // The selection moves at once, while the icon may still be walking, so the next Navigate
    // starts from the destination and not from where the icon is drawn.
    current = node;
}

int LevelMapWidget::Navigate(int direction) {
    if (current == nullptr || icon == nullptr) return -1;
    const LevelInfo& from = current->info;
    int neighbour = -1;
    switch (direction) {
        case 0:
            neighbour = from.up;
            break;
        case 1:
            neighbour = from.down;
            break;
        case 2:
            neighbour = from.left;
            break;
        case 3:
            neighbour = from.right;
            break;
        default:
            return -1;
    }
    // GetNode returns null for an index outside the table, so a neighbour of -1 ends here without
    // a sound or a bump.
    LevelMapNode* next = GetNode(neighbour);
    if (next == nullptr) return -1;
    if (next->available) return neighbour;

    const LevelInfo& info = next->info;
    // The best gold has to reach the price: with 30 required, 30 opens the padlock and 29 falls
    // through to the bump.
    if (info.goldRequired > 0 && !SaveGame::IsLevelUnlocked(info.world, info.level) &&
        SaveGame::GetWorldBestGold(world) >= info.goldRequired) {
        next->menu->PlayAnimationOnce(next->menu->FindAnimation("padlockOpen"));
        SaveGame::UnlockLevel(info.world, info.level);
        PlaySoundId(kSoundPadlockOpen);
        RumbleSlotLight(0, 0.0f);
        next->menu->SetWidgetVisible("levelAvailable", true);
        // Refresh is not run here, so the flag is set by hand. This press only opens the lock; the
        // next one in the same direction finds the node available and returns its level.
        next->available = true;
        return -1;
    }
    RumbleSlotLight(0, 0.0f);
    // Only the icon's target changes. current stays on the old node, so the selection is
    // unaffected while the icon bumps and returns.
    icon->target = next;
    icon->slow = true;
    icon->bouncing = true;
    PlaySoundId(kSoundRefusal);
    return -1;
}

void LevelMapWidget::Update(float dt) {
    Widget::Update(dt);
    for (LevelMapNode* node : nodes)
        if (node != nullptr) node->menu->Update(dt);
    if (icon == nullptr) return;
    icon->Update(dt);
    // A bump holds the scroll, so the map does not jerk along with it.
    if (icon->slow) return;
    // Runs after the icon has moved, so the scroll matches this frame's position. An icon at y 900
    // gives 540, one at 200 gives 0, and one at 1200 would give 840 but is held at 720.
    scroll = std::min(std::max(icon->GetPosition().y - 360.0f, 0.0f), kMapScrollLimit);
    // Raising the widget carries the background with it; the nodes and the icon are menus of their
    // own, which is why the layers apply the scroll separately.
    SetPosition(transform.position.x, -scroll);
}

void LevelMapWidget::Draw(const Matrix4& world_, const float rect[4]) {
    if (background != nullptr) DrawQuad(world_, rect, background, 0xFFFFFFFFu);
}

void LevelIconLayer::Draw(const Matrix4&, const float[4]) {
    // This layer finds its map through its parent on each draw, whereas PlayerIconLayer relies on
    // its map pointer having been set.
    LevelMapWidget* map = AsLevelMap(parent);
    if (map == nullptr) return;
    for (LevelMapNode* node : map->nodes)
        if (node != nullptr) DrawScrolled(node->menu, map->scroll);
}

void PlayerIconLayer::Draw(const Matrix4&, const float[4]) {
    if (map == nullptr || map->icon == nullptr) return;
    DrawScrolled(map->icon->menu, map->scroll);
}

LevelMapWidget* AsLevelMap(Widget* widget) {
    return IsCustomOfClass(widget, kLevelMapClass) ? dynamic_cast<LevelMapWidget*>(widget) : nullptr;
}

PlayerIconLayer* AsPlayerIconLayer(Widget* widget) {
    return IsCustomOfClass(widget, kPlayerIconLayerClass) ? dynamic_cast<PlayerIconLayer*>(widget) : nullptr;
}

// The parent is looked up before construction because the constructor takes it; the definition is
// then applied to the finished widget.
Widget* CreateLevelMapWidget(Menu* menu, const WidgetDefinition* definition, const void*) {
    LevelMapWidget* widget = new LevelMapWidget(menu, ParentOf(menu, definition));
    Apply(widget, definition);
    return widget;
}

Widget* CreateLevelIconLayer(Menu* menu, const WidgetDefinition* definition, const void*) {
    LevelIconLayer* widget = new LevelIconLayer(menu, ParentOf(menu, definition));
    Apply(widget, definition);
    return widget;
}

Widget* CreatePlayerIconLayer(Menu* menu, const WidgetDefinition* definition, const void*) {
    PlayerIconLayer* widget = new PlayerIconLayer(menu, ParentOf(menu, definition));
    Apply(widget, definition);
    return widget;
}
