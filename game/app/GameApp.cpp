#include "game/app/GameApp.h"

#include "engine/platform/LocalUserProfile.h"

#include "engine/platform/Platform.h"
#include "engine/platform/UserProfile.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "game/app/MenuManager.h"
#include "game/app/RecordingPlayback.h"
#include "game/levels/CallTrace.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CharacterSelectScreen.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"

namespace {
GameApp g_gameApp;
bool g_userOnline = false;
constexpr int kSignedOutNotice = 1;
}  // namespace

GameApp& GetGameApp() { return g_gameApp; }

void GameApp::OnQuitRequest() {
    TraceCall("SoundManager::StopAll");
    SoundManager::StopAll();
    TraceCall("RequestQuit");
    RequestQuit(0);
}

// A recording's run goes the same way wherever the window system puts the
// focus: it would pause the level at a moment of its own.
void GameApp::OnFocusGained() {
    if (!IsRecordingPlaying()) MenuManager::OnFocusGained();
}

void GameApp::OnFocusLost() {
    if (!IsRecordingPlaying()) MenuManager::OnFocusLost();
}

void GameApp::OnGoingToSleep() {
    LogMessage("going to sleep");
    MenuManager::OnSleep();
}

void GameApp::OnWakingUp() {
    LogMessage("waking up");
    MenuManager::OnWake();
}

void GameApp::OnPackageLoaded(ResourcePackage* package) { MergeExtraCharacterList(package); }

void GameApp::OnPackageUnloaded(ResourcePackage* package) {
    CharacterList* list = GetCharacterList();
    if (list == nullptr || package == nullptr) return;
    // Asked before the removal: the records after the package's move down,
    // so afterwards the index may name another character.
    const int character = static_cast<int>(GetPlayerCharacter(0));
    const bool chosenGoes = character >= 0 && character < list->records.Num() &&
                            list->records[character].available != 0 &&
                            list->records[character].sourcePackage == package;
    list->RemovePackage(package);
    if (MenuManager::GetCurrentMenuId() == kMenuCharacterSelect) {
        if (auto* select = dynamic_cast<CharacterSelectScreen*>(GetScreen(kMenuCharacterSelect)))
            select->OnCharactersChanged();
    }
    if (chosenGoes) SetPlayerCharacter(0, 0, 0, true);
}

void GameApp::PauseGameAndNotifyScreen() {
    MenuManager::OnFocusLost();
    if (MenuScreen* active = MenuManager::GetActiveMenu()) active->OnFocusLost();
}

void GameApp::ClearPauseAndNotifyScreen() {
    MenuManager::OnFocusGained();
    if (MenuScreen* active = MenuManager::GetActiveMenu()) active->OnFocusGained();
}

void GameApp::OnRequiredFileMissing() { FatalError("Could not load a required file"); }

void GameApp::WaitForPendingSave() {
    // The pending save's file is complete; only its report is outstanding.
    // Pumping events or the resource manager to deliver it would touch SDL
    // after it has shut down, and could raise a fatal error of its own.
    static_cast<void>(SaveGame::IsSavePending());
}

void GameAppListener::OnUserSignedOut(UserProfile* profile) {
    if (profile == nullptr || profile != static_cast<UserProfile*>(GetSlotUserProfile(0))) return;
    int device = GetSlotDevice(0);
    if (device != -1) DropPlayerForDevice(device);
    ErrorPopup::ShowNotice(kSignedOutNotice);
    MenuManager::SwitchTo(kMenuSplash);
}

void GameAppListener::OnUserOnlineChanged(UserProfile* profile) {
    if (profile != nullptr && profile->isOnline != 0) g_userOnline = true;
}

bool IsUserOnline() { return g_userOnline; }
