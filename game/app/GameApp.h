#pragma once
// The application object that the platform tells of app events, and the
// listener through which the platform services report user changes. Main
// thread only.

#include "engine/platform/Events.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/resource/PackageListener.h"

class GameApp : public AppEventListener, public PackageListener {
public:
    // Stops every sound, then asks for an orderly quit with exit code 0.
    void OnQuitRequest() override;
    // The screen stack counts focus losses; the first pauses a level in play.
    void OnFocusGained() override;
    void OnFocusLost() override;
    // Logged; the first sleep pauses a level and ends the running steps.
    void OnGoingToSleep() override;
    void OnWakingUp() override;
    // Events 8 and 9 (platforms that report visibility): as a focus loss or
    // gain, told to the active screen as well.
    void OnAppEvent8() override { PauseGameAndNotifyScreen(); }
    void OnAppEvent9() override { ClearPauseAndNotifyScreen(); }
    void PauseGameAndNotifyScreen();
    void ClearPauseAndNotifyScreen();

    // Fatal "Could not load a required file".
    [[noreturn]] static void OnRequiredFileMissing();
    // The exit hook of the fatal path, which runs after SDL has shut down:
    // it only asks whether a save is pending and returns. A save slot is
    // written whole inside its save call, so what is pending then is only
    // the report of a finished write; nothing is pumped here.
    static void WaitForPendingSave();

    // An added package's character list joins the list.
    void OnPackageLoaded(ResourcePackage* package) override;
    // Its characters leave the list; the character select screen, when it is
    // current, hears of it, and player 0 runs as character 0 when it ran as
    // one of them (its saved choice is kept for the package's return).
    void OnPackageUnloaded(ResourcePackage* package) override;
};

// The one application object, registered with the platform at start-up.
GameApp& GetGameApp();

// Handed to the platform services at engine start-up, which own it.
class GameAppListener : public PlatformServicesListener {
public:
    void OnUserEvent2() override {}
    // The user of input slot 0 signed out: his device leaves, a notice says
    // so and the splash screen comes back. Anyone else: nothing.
    void OnUserSignedOut(UserProfile* profile) override;
    void OnUserEvent4() override {}
    // Notes when the user came online.
    void OnUserOnlineChanged(UserProfile* profile) override;
    // The storage follow-up has nothing to take from the event.
    void OnEvent23() override {}
};

// A user came online since start-up.
bool IsUserOnline();
