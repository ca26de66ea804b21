#pragma once
// The error popup: a modal message box above every screen that shows a
// notice (acknowledge only) or a yes/no question of the save game. Notices
// stack: a new one shows at once over whatever is up, and the one below
// comes back when it is acknowledged. One question waits behind the
// notices; a newer one replaces it. Answers reach the active screen. Main
// thread only.
//
// The popup menu is built once "Menus/Error.qzmenu" has loaded (at start-up,
// or by UpdatePopups when it is ready); no show call waits for a file or
// pumps events, so the save and event callbacks may raise notices safely.
// What is raised before the menu exists shows once it is built.

// The notice and question numbers are the save's (game/save/SaveGameUi.h).
#include "game/save/SaveGameUi.h"

class Menu;
class MenuScreen;

// Notice 10: the controller in use was disconnected. It stays on top of the
// notices raised while it shows.
constexpr int kNoticeControllerDisconnected = 10;

enum PopupState : int {
    kPopupHidden = 0,
    kPopupIntro = 1,
    kPopupIdle = 2,
    kPopupOutro = 3,
};

namespace ErrorPopup {

// While the popup is not hidden or an engine error box is queued.
bool IsBlockingInput();
// The accept and back buttons; they act only while the popup is idle, and
// back does nothing on a notice.
void Accept();
void Decline();
// Shows the prompts of a notice or of a question for the active input
// device; nothing before the popup menu exists.
void ShowButtonPrompts(bool isQuestion);
// After the input device changed: the prompts of what is on screen.
void RefreshButtonPrompts();

void ShowNotice(int notice);
void ShowQuestion(int question);

// The screen told of the answers; none by default. Installed by the game.
void SetAnswerScreenSource(MenuScreen* (*source)());

// What the answers do to the save game; the save object's own by default.
struct SaveActions {
    void (*disableSaving)();
    bool (*deleteAndReset)();
    bool (*create)();
    void (*releaseStorageDevice)();
};
const SaveActions& GetDefaultSaveActions();
void SetSaveActions(const SaveActions& actions);

// For the save's tests: answers the pending question at once (its save
// action, then the active screen is told), without the outro.
void AnswerQuestion(bool accepted);
// The pending question, 0 for none.
int GetQuestion();
// The notice stack from the bottom; the last is on screen.
int GetNoticeCount();
int GetNotice(int index);
PopupState GetState();
// The popup menu, null before it is built.
Menu* GetMenu();
// Forgets the notices and the question and hides the popup; the menu stays.
void Clear();

// The texts shown, "invalid" for a number not in use.
const char* GetNoticeText(int notice);
const char* GetQuestionText(int question);

}  // namespace ErrorPopup

// Requests the popup menus and waits for their files (no events are pumped);
// menus whose resources are in are built at once. A missing menu file
// follows the resource manager's rule.
void LoadPopupMenus();
// Deletes both menus and releases their resources; the states stay.
void FreePopupMenus();
// Once per fixed step, and while a screen loads with the loading overlay's
// time: builds a menu whose resource has become ready, then runs the popup's
// and the indicator's animations and states.
void UpdatePopups(float dt);
// In the frame's 2D pass after the screen's overlay and the debug page: the
// popup, then the indicator over it, in the 1280 x 720 projection.
void DrawPopups();
