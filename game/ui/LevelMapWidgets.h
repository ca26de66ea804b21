#pragma once
// The level map's custom widget classes: "levelMap" (the world's map
// picture, its 20 level nodes and the player icon), "levelIconLayer" (draws
// the nodes) and "playerIconLayer" (draws the icon). Nodes and the icon are
// menus of "Menus/NodeIcons.qzmenu" placed at map pixels (y downward); the
// layers draw them shifted up by the map's scroll. Main thread only.

#include "engine/math/Vector4.h"
#include "engine/menu/CustomWidget.h"
#include "game/levels/LevelTable.h"

class Material;
class Menu;
struct WidgetDefinition;

constexpr const char* kNodeIconsMenu = "Menus/NodeIcons.qzmenu";
constexpr const char* kLevelMapClass = "levelMap";
constexpr const char* kLevelIconLayerClass = "levelIconLayer";
constexpr const char* kPlayerIconLayerClass = "playerIconLayer";

// Walking speeds (pixels a second) and how far a bump goes before it turns.
constexpr float kIconWalkSpeed = 1000.0f;
constexpr float kIconBumpSpeed = 200.0f;
constexpr float kIconBumpReach = 25.0f;
constexpr float kMapScrollLimit = 720.0f;

// Sounds of the map.
constexpr int kSoundPadlockOpen = 201;
constexpr int kSoundRefusal = 200;

// "Quite Easy", "Just Right", "Rather Hard"; "" outside 0..2.
const char* GetDifficultyName(int difficulty);

struct LevelMapNode {
    // Shows the save game's state of the level in its menu.
    void Refresh(int world);

    Menu* menu = nullptr;  // owned
    LevelInfo info = {};
    bool available = false;
    bool retroAvailable = false;
};

struct LevelMapPlayerIcon {
    // The walk toward the target (or back home from a bump), then the menu.
    void Update(float dt);
    Vector4 GetPosition() const;
    void SetPosition(float x, float y);

    Menu* menu = nullptr;  // owned; its root's position is the icon's
    LevelMapNode* target = nullptr;
    LevelMapNode* home = nullptr;
    bool slow = false;
    bool bouncing = false;
};

class LevelMapWidget : public CustomWidget {
public:
    LevelMapWidget(Menu* menu_, Widget* parent_);
    // The node and icon menus and records, and the background.
    ~LevelMapWidget() override;

    // The background, the 20 nodes refreshed from the save game and the
    // icon wearing player 0's map icon; in the widget's own menu the world's
    // hidden-character widget, "bossIcon" and "difficulty".
    void Setup(int world);
    // The icon walks to the level's node, or stands on it when no node was
    // selected yet; the node becomes the selection.
    void SelectNode(int level);
    // Direction 0 up, 1 down, 2 left, 3 right from the selection: the
    // neighbour's level when it is available, for the caller to select;
    // otherwise -1, after opening a gold-locked neighbour the world's best
    // gold pays for (saved with the next save) or bumping toward a locked
    // one, each with its sound and a light rumble. -1 also without a
    // neighbour or a selection.
    int Navigate(int direction);

    // Node, icon and scroll (the icon's y less half the screen, 0..720,
    // held while the icon bumps); the widget rises by the scroll.
    void Update(float dt) override;
    // The background over the rectangle.
    void Draw(const Matrix4& world, const float rect[4]) override;

    LevelMapNode* GetNode(int level) const { return level >= 0 && level < kLevelTableLevels ? nodes[level] : nullptr; }

    int world = -1;
    Material* background = nullptr;  // one reference
    LevelMapNode* nodes[kLevelTableLevels] = {};
    LevelMapNode* current = nullptr;
    LevelMapPlayerIcon* icon = nullptr;
    float scroll = 0.0f;

private:
    void Clear();
};

class LevelIconLayer : public CustomWidget {
public:
    LevelIconLayer(Menu* menu_, Widget* parent_) : CustomWidget(menu_, parent_, kLevelIconLayerClass) {}
    // The nodes in level order, when the parent is a level map.
    void Draw(const Matrix4& world, const float rect[4]) override;
};

class PlayerIconLayer : public CustomWidget {
public:
    PlayerIconLayer(Menu* menu_, Widget* parent_) : CustomWidget(menu_, parent_, kPlayerIconLayerClass) {}
    // The icon of the bound map; nothing until one is bound.
    void Draw(const Matrix4& world, const float rect[4]) override;

    LevelMapWidget* map = nullptr;
};

// The widget when it is one of that class (its class name and its kind),
// else null: an inert widget that a menu made under the name is not one.
LevelMapWidget* AsLevelMap(Widget* widget);
PlayerIconLayer* AsPlayerIconLayer(Widget* widget);

Widget* CreateLevelMapWidget(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
Widget* CreateLevelIconLayer(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
Widget* CreatePlayerIconLayer(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
