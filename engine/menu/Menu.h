#pragma once
// The run-time form of one menu file: the widget tree a screen shows, its
// named animations, the keyboard and gamepad focus and the listener that
// hears it. A Menu copies what it needs from its resource (the materials are
// cloned), so the resource may be released once the menu is built. A menu
// may live inside another one through a sub-menu widget. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/MenuFormat.h"

class Material;
class MenuAnimation;
class MenuListener;
class MenuResource;
class Widget;
struct InputEvent;

class Menu {
public:
    // Builds the tree from a loaded resource: the name of its record, its
    // materials cloned, every definition made by the widget factory in file
    // order (the last one without a parent is the root), then one animation
    // per record. No listener, no focus, nothing playing. Fatal through the
    // bounded copy for a name of 32 characters or more, "widget: unsupported
    // type %d", and "MenuResource: menus nested deeper than %d in %s" when
    // nested menus close a cycle.
    explicit Menu(MenuResource* resource);
    // A menu with only a name.
    explicit Menu(const char* name_);
    // Releases the cloned materials, deletes the animations, then every tree
    // it built. The listener is not told.
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Loads the resource at once, builds the menu and drops the load's reference.
    static Menu* CreateByName(const char* path);
    // A menu of one group widget of that size as its root.
    static Menu* CreateEmpty(const char* name_, float width, float height);

    // Depth-first pre-order from the root; null when absent or rootless.
    Widget* FindWidget(const char* widgetName);
    // Clears or sets the widget's hidden flag; the widget or null.
    Widget* SetWidgetVisible(const char* widgetName, bool visible);
    // Sets the text of a text widget of that name; other types are left alone.
    void SetWidgetText(const char* widgetName, const char* text);
    void SetListener(MenuListener* value) { listener = value; }
    MenuListener* GetListener() const { return listener; }
    // Moves the focus (null for none); the old widget loses it, the new one
    // gains it, then the listener hears OnFocusMoved. Nothing for the same widget.
    void SetFocus(Widget* widget);
    Widget* GetFocus() const { return focused; }
    // Drops the focus, stops every animation, then focuses the first button
    // or slider in file order, hidden or not.
    void Reset();

    MenuAnimation* FindAnimation(const char* animationName);
    // Playing or paused.
    bool IsAnimationPlaying(const MenuAnimation* animation) const;
    bool IsAnimationPlaying(const char* animationName);
    bool AreAnimationsStopped() const;
    void PlayAnimation(MenuAnimation* animation);
    void PlayAnimationOnce(MenuAnimation* animation);
    void PlayAnimationLooped(MenuAnimation* animation);
    void StopAnimations();

    // The root's subtree, then every animation in order (dt in seconds).
    void Update(float dt);
    // The tree from the root in the screen reference rectangle (a nested
    // root in its sub-menu widget's place); nothing when hidden or rootless.
    void Draw();
    // The tree with identity matrices and an empty rectangle.
    void DrawInPlace();

    // Input the screen forwards; true when handled.
    bool OnKeyDown(const InputEvent& event);
    bool OnKeyUp(const InputEvent& event);
    bool OnPadButtonDown(const InputEvent& event);
    bool OnPadButtonUp(const InputEvent& event);
    // The topmost visible button or slider under the pointer takes the
    // focus and the press; true also when there is none.
    bool OnPointerPressed(const InputEvent& event);
    // The focused widget's pointer up; true without a focus.
    bool OnPointerReleased(const InputEvent& event);
    // To the focused widget's move or drag handler: true, false without a focus.
    bool OnPointerMoved(const InputEvent& event);
    bool OnPointerDragged(const InputEvent& event);
    // The wheel is not passed on: false.
    bool OnPointerWheel(const InputEvent& event);

    // The widget of a file index, or null outside the list.
    Widget* GetWidget(int index) const;
    Widget* GetRoot() const { return root; }
    // The cloned material of a file index (the caller keeps it in range).
    Material* GetMaterial(int index) const { return materials[index]; }
    int GetAnimationCount() const { return animations.Num(); }
    MenuAnimation* GetAnimation(int index) const { return animations[index]; }

    char name[kMenuNameSize] = {};
    DynArray<Material*> materials;        // owned clones
    DynArray<Widget*> widgets;            // by file index, not owning
    DynArray<MenuAnimation*> animations;  // owned
    Widget* root = nullptr;               // owned
    Widget* focused = nullptr;
    MenuListener* listener = nullptr;

private:
    void SendBack();

    DynArray<Widget*> m_roots;  // every tree built, the root last among them
};
