/*
 * Steps a storage follow-up through waiting for a device, looking up the save file and waiting for
 * the save to finish. Update does the polling, while the answer handlers move the same global
 * state when the player replies. Every call to the save game or popup goes through a replaceable
 * table of functions, whose entries are called without a null check.
 */
#include "game/ui/ProfileStorageMachine.h"

#include "game/save/SaveGameStorage.h"
#include "game/save/SaveGameUi.h"
#include "game/ui/ErrorPopup.h"

namespace {

const ProfileStorageMachine::Operations kDefaultOperations = {
    SaveGame::CheckStorageDevice, SaveGame::IsStorageAvailable, SaveGame::Exists, SaveGame::Create,
    SaveGame::IsSavingDisabled,   SaveGame::IsSavePending,      SaveGame::Write,  ErrorPopup::IsBlockingInput,
    ErrorPopup::ShowQuestion,     ErrorPopup::ShowNotice,
};

ProfileStorageMachine::Operations g_operations = kDefaultOperations;
ProfileStorageState g_state = kStorageIdle;

void LookUpSaveFile() {
    if (!g_operations.isStorageAvailable()) {
        // With saving disabled there is nothing left to do; otherwise the state stays at
        // DeviceChosen and the lookup is repeated next frame.
        if (g_operations.isSavingDisabled()) g_state = kStorageIdle;
        return;
    }
    if (g_operations.exists()) {
        g_operations.showQuestion(kQuestionOverwriteSave);
    } else if (!g_operations.create()) {
        g_operations.showQuestion(kQuestionCreateFailed);
    }
    // Entered whether a question is open or a new file was created: Update leaves this state once
    // no popup blocks and no save is pending.
    g_state = kStorageSaving;
}

}  // namespace

namespace ProfileStorageMachine {

const Operations& GetDefaultOperations() { return kDefaultOperations; }
void SetOperations(const Operations& operations) { g_operations = operations; }

void Update() {
    switch (g_state) {
        case kStorageAwaitDevice:
            if (g_operations.checkStorageDevice()) g_state = kStorageDeviceChosen;
            break;
        case kStorageDeviceChosen:
            LookUpSaveFile();
            break;
        case kStorageSaving:
            if (!g_operations.isPopupBlocking() && !g_operations.isSavePending()) g_state = kStorageIdle;
            break;
        case kStorageIdle:
            break;
    }
}

void OnQuestionAccepted(int question) {
    if (question == kQuestionNoStorage) {
        if (g_state == kStorageDeviceChosen || g_state == kStorageSaving) g_state = kStorageIdle;
    } else if (question == kQuestionCreateFailed) {
        g_state = kStorageIdle;
    } else if (question == kQuestionOverwriteSave) {
        // A successful write keeps the state, so Update waits for the pending save; a failed one
        // shows a notice, whose closing returns to Idle.
        if (!g_operations.write()) g_operations.showNotice(kNoticeSaveFailed);
    }
}

void OnQuestionDeclined(int question) {
    if (question == kQuestionNoStorage) {
        // A device that is already there skips the waiting state.
        g_state = g_operations.checkStorageDevice() ? kStorageDeviceChosen : kStorageAwaitDevice;
    } else if (question == kQuestionCreateFailed || question == kQuestionOverwriteSave) {
        g_state = kStorageIdle;
    }
}

void OnNoticeClosed(int notice) {
    if (notice == kNoticeSaveFailed) g_state = kStorageIdle;
}

ProfileStorageState GetState() { return g_state; }
void SetState(ProfileStorageState state) { g_state = state; }

}  // namespace ProfileStorageMachine
