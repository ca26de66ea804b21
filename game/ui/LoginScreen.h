#pragma once
// The online question (screen id 23, "Menus/login.qzmenu"): go online, yes
// or no. Yes starts a sign-in through the platform services and waits for
// its result with the "connecting" animation; either way the screen ends on
// the product commercials. This platform never starts a sign-in, so yes
// leaves at once only for a user who is already online and otherwise keeps
// the choice on screen. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "engine/platform/PlatformServicesListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

constexpr const char* kLoginMenuFile = "Menus/login.qzmenu";

enum LoginState : int32_t {
    kLoginIntro = 0,
    kLoginChoice = 1,
    kLoginConnecting = 2,
    kLoginOutro = 3,
};

class LoginScreen : public MenuScreen, public MenuListener, public PlatformServicesListener {
public:
    LoginScreen() : MenuScreen(kMenuLogin) {}
    // Frees nothing: Stop and Unload do.
    ~LoginScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    void Load() override;
    bool IsLoaded() override;
    void Start() override;
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Notice 8 (online play barred) ends the screen.
    void OnNoticeClosed(int id) override;
    // In the choice only: accept answers, right on yes and left on no swap
    // the highlight; nothing else is taken.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool) override {}

    // PlatformServicesListener: the sign-in's result.
    void OnConnected() override;
    void OnConnectFailed(int32_t allowed) override;

    LoginState GetState() const { return static_cast<LoginState>(m_state); }
    bool IsYesSelected() const { return m_yesSelected; }
    Menu* GetMenu() const { return m_menu; }

private:
    void EnterState(int32_t state);
    void Answer(bool fromPad);
    void SwapSelection();
    void EndConnecting();

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kLoginIntro;
    bool m_yesSelected = true;
    // The screen stack's busy count was raised by this screen's sign-in.
    bool m_busy = false;
};
