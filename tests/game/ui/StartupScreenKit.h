#pragma once
// What the tests of the start-up and unlock screens share: their menu files
// written without images (so that no renderer is needed) into the sound
// manager fixture's data directory, the menu system, the sounds asked for
// by sound id, the switch requests, keys and pad buttons from one pad with
// accept, back, start and another button.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundIdTable.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"

namespace startup_kit {

constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyJ = 'J';
constexpr int kPadAccept = 0;
constexpr int kPadBack = 1;
constexpr int kPadStart = 6;
constexpr int kPadOther = 2;

inline std::vector<int>& PlayedSounds() {
    static std::vector<int> sounds;  // sound ids, in request order
    return sounds;
}
inline std::vector<MenuId>& Switches() {
    static std::vector<MenuId> switches;
    return switches;
}

inline void RecordSound(const SoundPlayRequest& request) {
    for (SoundId sound = 0; sound < kSoundIdCount; ++sound)
        if (SoundIdToEvent(sound) == request.eventIndex) {
            PlayedSounds().push_back(sound);
            return;
        }
    PlayedSounds().push_back(-1);
}
inline int CountSound(int sound) {
    int count = 0;
    for (int s : PlayedSounds()) count += s == sound ? 1 : 0;
    return count;
}

inline MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

inline InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

inline InputEvent PadButton(int button) {
    InputEvent event = {};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = 0;
    return event;
}

class OnePad : public GamepadAccess {
public:
    OnePad() {
        pad.SetButtonAction(kPadAccept, kPadActionAccept);
        pad.SetButtonAction(kPadBack, kPadActionBack);
        pad.SetButtonAction(kPadStart, kPadActionStart);
        pad.SetButtonAction(kPadOther, kPadActionAlt1);
    }
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};

// The sound manager fixture with the screens' sounds as events of their
// groups, the menu files of Menus() in its data directory, the menu system
// and the recording hooks.
class StartupScreenTest : public SoundManagerTest {
protected:
    // (path below the data directory, menu): written before the data are loaded.
    virtual std::vector<std::pair<std::string, MenuFileDef>> Menus() const = 0;
    // (sound id, group index of the project) for the events the screen plays.
    virtual std::vector<std::pair<SoundId, int>> ScreenSounds() const = 0;

    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        for (const auto& sound : ScreenSounds())
            project.events.push_back(
                {SoundIdToEvent(sound.first), "sound" + std::to_string(sound.first), sound.second, 5000, 2, 1});
        return project;
    }

    void SetUp() override {
        for (const auto& menu : Menus()) m_temp.WriteFile("data/" + menu.first, MenuBytes(WithoutImages(menu.second)));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        SetKeyboardInputActive(true);
        SetGamepadAccess(&m_pad);
        PlayedSounds().clear();
        Switches().clear();
        SetScreenSwitcher([](MenuId id) { Switches().push_back(id); });
        SoundManager::SetPlayObserver(RecordSound);
    }
    void TearDown() override {
        SoundManager::SetPlayObserver(nullptr);
        SetScreenSwitcher(nullptr);
        SetGamepadAccess(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    OnePad m_pad;
};

}  // namespace startup_kit
