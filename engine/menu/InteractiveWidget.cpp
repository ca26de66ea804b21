/*
 * Turns key and pad presses into moves through a navigation table read from the menu file.
 * OnKeyDown and OnPadButtonDown map their event to a direction number, Navigate finds the entry,
 * and RunNavigationAction sends an event to the listener or asks the menu to move the focus. The
 * pointer and release handlers here do nothing and can be overridden.
 */
#include "engine/menu/InteractiveWidget.h"

#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/platform/Events.h"

InteractiveWidget::InteractiveWidget(Menu* menu_, Widget* parent_) : Widget(menu_, parent_) {}

InteractiveWidget::~InteractiveWidget() { delete[] navigation; }

void InteractiveWidget::SetFocused(bool focused_) { focused = focused_ ? 1 : 0; }

bool InteractiveWidget::OnPointerDown(const InputEvent& event) {
    (void)event;
    return false;
}

bool InteractiveWidget::OnPointerUp(const InputEvent& event) {
    (void)event;
    return false;
}

void InteractiveWidget::OnPointerMove(const InputEvent& event) { (void)event; }
void InteractiveWidget::OnPointerDrag(const InputEvent& event) { (void)event; }
void InteractiveWidget::OnPointerWheel(const InputEvent& event) { (void)event; }

bool InteractiveWidget::OnKeyDown(const InputEvent& event) {
    switch (MenuKeyCode(event)) {
        case kMenuKeyUp:
            return Navigate(1);
        case kMenuKeyRight:
            return Navigate(2);
        case kMenuKeyDown:
            return Navigate(3);
        case kMenuKeyLeft:
            return Navigate(4);
        default:
            return false;
    }
}

bool InteractiveWidget::OnKeyUp(const InputEvent& event) {
    (void)event;
    return false;
}

bool InteractiveWidget::OnPadButtonDown(const InputEvent& event) {
    if (IsGamepadMenuUp(event)) return Navigate(1);
    if (IsGamepadMenuRight(event)) return Navigate(2);
    if (IsGamepadMenuDown(event)) return Navigate(3);
    if (IsGamepadMenuLeft(event)) return Navigate(4);
    return false;
}

bool InteractiveWidget::OnPadButtonUp(const InputEvent& event) {
    (void)event;
    return false;
}

bool InteractiveWidget::Navigate(int direction) {
    for (int i = 0; i < navigationCount; ++i) {
        if (navigation[i].direction != direction) continue;
        // The press counts as handled even when the action does nothing, for example a focus move
        // with argument 255, and later entries of the same direction are not tried.
        RunNavigationAction(navigation[i]);
        return true;
    }
    return false;
}

void InteractiveWidget::RunNavigationAction(const NavigationEntry& entry) {
    // The byte is signed: 254 is event code -2. As a widget index a negative value makes GetWidget
    // return null, which would drop the focus, so the no-target value is ruled out below before
    // the lookup.
    int argument = static_cast<int8_t>(entry.argument);
    if (entry.action == 1) {
        if (MenuListener* listener = GetListener()) listener->OnEvent(argument, this);
    } else if (entry.action == 2 && entry.argument != kNavigationNoTarget && menu != nullptr) {
        // Hidden targets are not skipped: the file spells the whole graph.
        menu->SetFocus(menu->GetWidget(argument));
    }
}

void InteractiveWidget::LoadNavigation(const uint8_t* typeData, const uint8_t* fileData) {
    uint32_t table = ReadLE32(typeData + kNavigationTable);
    int32_t count = static_cast<int32_t>(ReadLE32(typeData + kNavigationCount));
    // A count of zero or less leaves the table null and navigationCount 0, so Navigate finds
    // nothing.
    if (count <= 0) return;
    navigation = new NavigationEntry[count];
    navigationCount = count;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = fileData + table + static_cast<size_t>(i) * kNavigationEntrySize;
        navigation[i] = {entry[0], entry[1], entry[2], entry[3]};
    }
}

InteractiveWidget* AsInteractiveWidget(Widget* widget) {
    // The cast relies on IsFocusable being true only for classes derived from InteractiveWidget.
    return widget != nullptr && widget->IsFocusable() ? static_cast<InteractiveWidget*>(widget) : nullptr;
}
