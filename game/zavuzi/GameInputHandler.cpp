/*
 * Routes raw input events to the popup, the active screen or a player's button bits. For keys and
 * pad buttons a blocking popup comes first, then the screen, which can consume the event by
 * returning true, and only what is left presses or releases bits in a slot. Keys play for slot 0,
 * while a pad plays for the slot that owns it. Key and pad button events also switch the prompts
 * between keyboard and gamepad. Every handler returns false, whether or not the event was used.
 */
#include "game/zavuzi/GameInputHandler.h"

#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/InputScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr uint32_t kKeyCodeMask = 0xFFFF;  // the key symbol without modifier bits
constexpr int kControllerDisconnectedNotice = 10;

// FindPadOwner's answers besides a slot index.
constexpr int kPadNoOwner = -1;  // no player is active: menus still get the event
constexpr int kPadIgnored = -2;  // another player's game: nobody gets it

InputScreen* Screen() { return GetInputFront().GetActiveScreen(); }
bool IsBlocked() { return GetInputFront().IsPopupBlockingInput(); }

bool IsOwnedBy(int slotIndex, int gamepad) {
    const PlayerInputSlot& slot = GetPlayerInputSlot(slotIndex);
    // All three must hold, so a signed-in slot whose player is not active does not claim its pad.
    return slot.signedIn && IsPlayerActive(slotIndex) && slot.device == gamepad;
}

// The first signed-in slot with an active player on that gamepad.
int FindPadOwner(int gamepad) {
    bool anyPlayer = false;
    for (int i = 0; i < kPlayerCount; ++i) {
        if (IsOwnedBy(i, gamepad)) return i;
        // Remembers that a game is on, which decides below whether an unowned pad reaches the
        // menus or is ignored.
        if (GetPlayerInputSlot(i).signedIn && IsPlayerActive(i)) anyPlayer = true;
    }
    return anyPlayer ? kPadIgnored : kPadNoOwner;
}

void SwitchInputMode(bool keyboard) {
    // Returns early so that screens are told of real changes and not of each key press.
    if (IsKeyboardInputActive() == keyboard) return;
    // Set before the screen and the popup are told, so either finds the new mode if it asks.
    SetKeyboardInputActive(keyboard);
    if (InputScreen* screen = Screen()) screen->OnInputModeChanged(keyboard);
    if (IsBlocked()) GetInputFront().RefreshPopupPrompts(keyboard);
}

InputEvent MakeKeyEvent(int type, int key) {
    // The braces zero the fields not set here, so a made-up key event carries no stray pad or
    // pointer data.
    InputEvent event{};
    event.type = type;
    event.key = static_cast<uint32_t>(key);
    return event;
}

}  // namespace

// Mouse events go to the screen alone: they press no player buttons and leave the input mode as it
// is.
bool GameInputHandler::OnMouseButtonDown(const InputEvent& event) {
    InputScreen* screen = Screen();
    if (!IsBlocked() && screen != nullptr) screen->OnMouseButtonDown(event);
    return false;
}

bool GameInputHandler::OnMouseButtonUp(const InputEvent& event) {
    InputScreen* screen = Screen();
    if (!IsBlocked() && screen != nullptr) screen->OnMouseButtonUp(event);
    return false;
}

bool GameInputHandler::OnInputEvent3(const InputEvent& event) {
    InputScreen* screen = Screen();
    if (!IsBlocked() && screen != nullptr) screen->OnInputType3(event);
    return false;
}

bool GameInputHandler::OnMouseDrag(const InputEvent& event) {
    InputScreen* screen = Screen();
    if (!IsBlocked() && screen != nullptr) screen->OnMouseDrag(event);
    return false;
}

bool GameInputHandler::OnMouseMove(const InputEvent& event) {
    InputScreen* screen = Screen();
    if (!IsBlocked() && screen != nullptr) screen->OnMouseMove(event);
    return false;
}

bool GameInputHandler::OnKeyDown(const InputEvent& event) {
    SwitchInputMode(true);
    if (IsBlocked()) {
        // While the popup blocks, a key can answer it but goes no further, so accepting it does
        // not also act in the screen or the game.
        if (IsKeyMenuAccept(event))
            GetInputFront().AcceptPopup();
        else if (IsKeyMenuBack(event))
            GetInputFront().DeclinePopup();
        return false;
    }
    InputScreen* screen = Screen();
    if (screen != nullptr && screen->OnButtonDown(event)) return false;
    // A key the screen did not consume is cut to its symbol and mapped to button bits for slot 0.
    if (GetPlayerInputSlot(0).signedIn) PressSlotButtons(0, MapKeyToButtons(event.key & kKeyCodeMask));
    return false;
}

bool GameInputHandler::OnKeyUp(const InputEvent& event) {
    SwitchInputMode(true);
    // A key held while the popup came up keeps its bit until its next
    // release after the popup.
    if (IsBlocked()) return false;
    InputScreen* screen = Screen();
    if (screen != nullptr && screen->OnButtonUp(event)) return false;
    if (GetPlayerInputSlot(0).signedIn) ReleaseSlotButtons(0, MapKeyToButtons(event.key & kKeyCodeMask));
    return false;
}

bool GameInputHandler::OnGamepadConnected(const InputEvent& event) {
    const PlayerInputSlot& first = GetPlayerInputSlot(0);
    // A signed-in first slot without a pad adopts the new one. This precedes the owner lookup, so
    // the pad can already be found as slot 0's.
    if (first.signedIn && first.device < 0) SignInSlot(event.gamepad, 0);
    int owner = FindPadOwner(event.gamepad);
    InputScreen* screen = Screen();
    if (owner >= 0 && screen != nullptr) screen->OnPadConnected(event);
    // Done for each pad, owned or not, since a pad without an owner can still drive the menus.
    SetupGamepad(event.gamepad);
    return false;
}

bool GameInputHandler::OnGamepadDisconnected(const InputEvent& event) {
    // Covers both negative answers: a pad nobody plays on leaves without a notice or a mode
    // change.
    if (FindPadOwner(event.gamepad) < 0) return false;
    // Only a pad that was in use is worth a warning.
    if (!IsKeyboardInputActive()) GetInputFront().ShowPopupNotice(kControllerDisconnectedNotice);
    if (InputScreen* screen = Screen()) screen->OnPadDisconnected(event);
    // Has to follow the notice check above, which reads the mode in use before the pad went away.
    SwitchInputMode(true);
    return false;
}

bool GameInputHandler::OnGamepadButtonDown(const InputEvent& event) {
    int owner = FindPadOwner(event.gamepad);
    // Tested before the mode switch, so a stray pad cannot change the prompts during another
    // player's game.
    if (owner == kPadIgnored) return false;
    SwitchInputMode(false);
    if (IsBlocked()) {
        if (IsPadMenuAccept(event))
            GetInputFront().AcceptPopup();
        else if (IsPadMenuBack(event))
            GetInputFront().DeclinePopup();
        return false;
    }
    InputScreen* screen = Screen();
    if (screen != nullptr && screen->OnPadButtonDown(event)) return false;
    // An event without an owner gets this far for the screen's sake and presses nothing.
    if (owner >= 0) PressSlotButtons(owner, GetPadButtonBits(event.button));
    return false;
}

bool GameInputHandler::OnGamepadButtonUp(const InputEvent& event) {
    int owner = FindPadOwner(event.gamepad);
    if (owner == kPadIgnored) return false;
    SwitchInputMode(false);
    // As with keys, a button let go under the popup keeps its bit until a later release.
    if (IsBlocked()) return false;
    InputScreen* screen = Screen();
    if (screen != nullptr && screen->OnPadButtonUp(event)) return false;
    if (owner >= 0) ReleaseSlotButtons(owner, GetPadButtonBits(event.button));
    return false;
}

bool GameInputHandler::OnInputEvent13(const InputEvent& event) {
    if (IsBlocked()) return false;
    InputScreen* screen = Screen();
    // The screen is offered the event twice, first as it came and then as the key it maps to;
    // either can consume it.
    if (screen != nullptr && screen->OnPadStick(event)) return false;
    int key = PointerToKey(event);
    if (key == 0) return false;
    if (screen != nullptr && screen->OnButtonDown(MakeKeyEvent(kInputKeyDown, key))) return false;
    // Pointer presses always play for slot 0, signed in or not.
    PressSlotButtons(0, MapKeyToButtons(key));
    return false;
}

// Has no popup check, unlike the press, so a release under a popup still reaches the screen or
// clears the slot's bits.
bool GameInputHandler::OnInputEvent15(const InputEvent& event) {
    int key = PointerToKey(event);
    if (key == 0) return false;
    InputScreen* screen = Screen();
    if (screen != nullptr && screen->OnButtonUp(MakeKeyEvent(kInputKeyUp, key))) return false;
    ReleaseSlotButtons(0, MapKeyToButtons(key));
    return false;
}
