#pragma once
// A widget that hosts a whole menu of another file (type 6): the nested
// root is its last child, scaled to fill it. The nested menu keeps its own
// widgets, focus and animations; no input reaches it and nothing resets it.

#include "engine/menu/Widget.h"

class SubMenuWidget : public Widget {
public:
    SubMenuWidget(Menu* menu_, Widget* parent_) : Widget(menu_, parent_) {}
    // Takes the nested root out of the children, deletes the nested menu
    // (and with it that tree), then the remaining children.
    ~SubMenuWidget() override;

    int GetType() const override { return kWidgetSubMenu; }
    // The children (the nested root among them), then the nested menu with
    // its root out of the children, which comes back as the last child; the
    // root is then scaled to fill this widget.
    void Update(float dt) override;

    // Builds the nested menu of path at once and adopts its root (a menu
    // without one adopts nothing). Call once.
    void SetMenu(const char* path);

    Menu* nested = nullptr;  // owned
};
