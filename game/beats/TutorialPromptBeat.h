#pragma once
// The tutorial prompt beat (15), which opens a panel named by its
// placement: the menu name in params bytes 4 to 35 ("Menus/<name>.qzmenu",
// which the level preloads) and the follow byte at 36. Touching it does
// nothing and its parts are never drawn; while it follows, the panel tracks
// the beat on the screen.

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"

class Resource;

class LevelMenuTemplate : public SingleBeatTypeTemplate<15> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
    // Drops the reference on the menu.
    ~LevelMenuTemplate() override;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Opens the named menu on the HUD when it is loaded (a name that finds
    // none leaves the previous menu); the template keeps a reference on it
    // and the follow byte. On level 16 of world 0 a following prompt drifts
    // left at 4.27 units a second. Nothing for an empty name.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    // Moves the panel of the template's menu: onto the beat's place in the
    // 1280 x 720 layout while it follows and lies in front of the player's
    // camera; else above the screen while the first active player is more
    // than 10 units above or below the beat, else not at all.
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    // The guard, then OnSuccess, which does nothing.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnSuccess(BeatInstance* instance, int playerIndex) override;

    // The menu opened last by any instance (held), or null; its follow byte.
    Resource* GetMenu() const { return m_menu; }
    uint8_t GetFollow() const { return m_follow; }

private:
    Resource* m_menu = nullptr;  // a reference
    uint8_t m_follow = 0;
};
