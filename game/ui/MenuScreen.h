#pragma once
// The base of every screen. The screen stack calls these operations on the
// main thread; a screen lives from program start to exit and goes through
// Init once, then rounds of Load, IsLoaded (polled), Start, Update and
// PostUpdate steps, drawing, OnCovered and OnResumed around a screen pushed
// over it, Stop and Unload, and Shutdown once at the end.

#include "game/ui/MenuId.h"
#include "game/zavuzi/InputScreen.h"

class MenuScreen : public InputScreen {
public:
    explicit MenuScreen(MenuId menuId) : m_menuId(menuId) {}
    ~MenuScreen() override = default;
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    virtual bool WantsDepthOfField() { return false; }
    // Once each, when the screen stack is set up and taken down.
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    // The screen became current through a push or a switch.
    virtual void Load() = 0;
    // Polled while the loading overlay waits; by default true once no
    // resource load is pending.
    virtual bool IsLoaded();
    // On the first front-end beat after the loading overlay has finished.
    virtual void Start() = 0;
    // On a pop, a switch or shutdown; Unload follows at once.
    virtual void Stop() = 0;
    virtual void Unload() = 0;
    // Every fixed step (seconds), and once with 0 when started or resumed.
    virtual void Update(float dt) = 0;
    // After the frame's steps with their total time, and once with 0 when
    // started or resumed.
    virtual void PostUpdate(float time) = 0;
    virtual void RenderScene() {}
    // smallView: the 854 x 480 projection, in which most screens skip their menu.
    virtual void RenderOverlay(bool smallView) = 0;
    virtual void RenderShadows() {}
    virtual bool IsGameRunning() { return false; }
    // Before another screen is pushed over this one.
    virtual void OnCovered() {}
    // This screen is the top again after a pop: in place of Start.
    virtual void OnResumed() {}
    virtual void OnFocusLost() {}
    virtual void OnFocusGained() {}
    // The answers of the error popup.
    virtual void OnNoticeClosed(int) {}
    virtual void OnQuestionAccepted(int) {}
    virtual void OnQuestionDeclined(int) {}
    // The input hooks are InputScreen's.

    MenuId GetMenuId() const { return m_menuId; }

private:
    MenuId m_menuId;
};
