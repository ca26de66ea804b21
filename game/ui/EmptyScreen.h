#pragma once
// A screen with nothing to load, show or do: it holds a screen id in the
// screen table until that screen's own class takes its place.

#include "game/ui/MenuScreen.h"

class EmptyScreen : public MenuScreen {
public:
    explicit EmptyScreen(MenuId id) : MenuScreen(id) {}

    void Init() override {}
    void Shutdown() override {}
    void Load() override {}
    void Start() override {}
    void Stop() override {}
    void Unload() override {}
    void Update(float) override {}
    void PostUpdate(float) override {}
    void RenderOverlay(bool) override {}
};
