#pragma once
// The error popup: numbered notices queued one after the other, and the save
// questions, which wait behind the queued notices. Until the popup menus
// exist it keeps only the queue and the question, and the player's answer
// is given through AnswerQuestion. Main thread only.

// The notice and question numbers are the save's (game/save/SaveGameUi.h).
#include "game/save/SaveGameUi.h"

namespace ErrorPopup {

// True while a popup is up or an engine error box is queued.
bool IsBlockingInput();
// The popup's accept and decline; they act only in its idle state, so
// nothing happens while no popup is shown.
void Accept();
void Decline();
// keyboard: the keyboard prompts (false: the controller's); nothing while
// the popup has no menu.
void RefreshButtonPrompts(bool keyboard);

// Queues a notice (1 to 3 from the save, 10 a controller disconnected); a
// number already queued is ignored. Nothing is drawn until the popup menus
// exist.
void ShowNotice(int notice);
// Shows question 1 to 4, now or after the queued notices; it replaces a
// question not yet answered.
void ShowQuestion(int question);

// The player's answer to the question shown: accepting 1 or 2 disables
// saving; accepting 3 or 4 deletes the save and creates a new one; declining
// any of them gives up the storage device. Nothing without a question.
void AnswerQuestion(bool accepted);

// The question waiting for an answer, 0 for none.
int GetQuestion();
// Queued notices, oldest first; index 0 is the one showing.
int GetNoticeCount();
int GetNotice(int index);
// Takes the notice showing off the queue.
void DismissNotice();
// Forgets every notice and the question.
void Clear();

}  // namespace ErrorPopup

// Once per fixed step, and while a screen loads with the loading overlay's time.
void UpdatePopups(float dt);
// In the frame's 2D pass, after the screen's overlay and the debug page.
void DrawPopups();

// The popup menus, loaded at game start and freed at shutdown; nothing yet.
void LoadPopupMenus();
void FreePopupMenus();
