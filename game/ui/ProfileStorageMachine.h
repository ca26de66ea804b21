#pragma once
// Follows up the answers about the storage device outside the splash screen:
// waits for a device after the player declined to go on without one, offers
// to overwrite a save file that is there or creates a new one, and goes back
// to Idle once the popup is closed and the write is over. One global state,
// kept across screens; the answers reach it through the main menu, while
// Update runs every frame. Main thread only.

#include <cstdint>

// Question 6: the save file is there already; overwrite it?
constexpr int kQuestionOverwriteSave = 6;

enum ProfileStorageState : int32_t {
    kStorageIdle = 0,
    kStorageAwaitDevice = 3,
    kStorageDeviceChosen = 4,
    kStorageSaving = 5,
};

namespace ProfileStorageMachine {

// What the machine asks of the save game and the error popup; the real ones
// by default.
struct Operations {
    bool (*checkStorageDevice)();
    bool (*isStorageAvailable)();
    bool (*exists)();
    bool (*create)();
    bool (*isSavingDisabled)();
    bool (*isSavePending)();
    bool (*write)();
    bool (*isPopupBlocking)();
    void (*showQuestion)(int question);
    void (*showNotice)(int notice);
};
const Operations& GetDefaultOperations();
void SetOperations(const Operations& operations);

// Once per frame, whatever screen is current.
void Update();
void OnQuestionAccepted(int question);
void OnQuestionDeclined(int question);
void OnNoticeClosed(int notice);

ProfileStorageState GetState();
// For tests and a new run.
void SetState(ProfileStorageState state);

}  // namespace ProfileStorageMachine
