#pragma once
// A plain container widget (type 3).

#include "engine/menu/Widget.h"

class GroupWidget : public Widget {
public:
    GroupWidget(Menu* menu_, Widget* parent_) : Widget(menu_, parent_) {}
    int GetType() const override { return kWidgetGroup; }
};

// The widget when it is a group, else null (also for null).
inline GroupWidget* AsGroupWidget(Widget* widget) {
    return widget != nullptr && widget->GetType() == kWidgetGroup ? static_cast<GroupWidget*>(widget) : nullptr;
}
