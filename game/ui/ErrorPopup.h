#pragma once
// The error popup: numbered notices queued one after the other, and the save
// questions, which wait behind the queued notices. Until the popup menus
// exist it keeps only the queue and the question, and the player's answer
// is given through AnswerQuestion. Main thread only.

// Notices and their texts (\n breaks a line).
// 1 "You've logged out, so we've\nsent you back to the title menu."
// 2 "Save failed!"
// 3 "Storage device disconnected!\nYour progress can no longer\nbe saved."
constexpr int kNoticeSignedOut = 1;
constexpr int kNoticeSaveFailed = 2;
constexpr int kNoticeStorageLost = 3;

// Questions and their texts.
// 1 "None of your progress will\nbe saved.  Continue?"
// 2 "Failed to create save file.\nConitinue without saving\nany of your progress?"
// 3 "Save file is corrupt!\nWould you like to reset it\nand continue?"
// 4 "Could not load your save file.\nDelete it and continue?"
constexpr int kQuestionNoStorage = 1;
constexpr int kQuestionCreateFailed = 2;
constexpr int kQuestionCorrupt = 3;
constexpr int kQuestionLoadFailed = 4;

namespace ErrorPopup {

// True while a popup is up or an engine error box is queued.
bool IsBlockingInput();

// Queues notice 1 to 3; a number already queued is ignored.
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
