#pragma once
// The base of the widgets that take the focus (buttons and sliders): a
// navigation table that spells the focus graph entry by entry, and the input
// slots the menu hands the focused widget. Main thread only.

#include <cstdint>

#include "engine/menu/Widget.h"

struct InputEvent;

struct NavigationEntry {
    uint8_t direction;  // 1 up, 2 right, 3 down, 4 left
    uint8_t action;     // 1 send an event, 2 move the focus, others nothing
    uint8_t unused;
    uint8_t argument;  // a signed event code, or a signed widget index (255 none)
};

class InteractiveWidget : public Widget {
public:
    InteractiveWidget(Menu* menu_, Widget* parent_);
    // Frees the navigation table.
    ~InteractiveWidget() override;

    virtual void SetFocused(bool focused_);
    virtual bool OnPointerDown(const InputEvent& event);
    virtual bool OnPointerUp(const InputEvent& event);
    virtual void OnPointerMove(const InputEvent& event);
    virtual void OnPointerDrag(const InputEvent& event);
    virtual void OnPointerWheel(const InputEvent& event);
    // Navigation by the cursor keys.
    virtual bool OnKeyDown(const InputEvent& event);
    virtual bool OnKeyUp(const InputEvent& event);
    // Navigation by the pad's menu directions.
    virtual bool OnPadButtonDown(const InputEvent& event);
    virtual bool OnPadButtonUp(const InputEvent& event);

    // The table's first entry of that direction (1 up, 2 right, 3 down, 4
    // left) runs; false when none matches.
    bool Navigate(int direction);
    void RunNavigationAction(const NavigationEntry& entry);
    // Copies the type data's navigation table (checked when the file was loaded).
    void LoadNavigation(const uint8_t* typeData, const uint8_t* fileData);

    NavigationEntry* navigation = nullptr;  // owned
    int32_t navigationCount = 0;
    uint8_t focused = 0;
};

// The widget when it is a button or slider, else null.
InteractiveWidget* AsInteractiveWidget(Widget* widget);
