/*
 * Runs the popup as a state machine over a stack of notices and one pending question, all held in
 * g_popup. The show calls store a text and start its intro, and UpdateErrorPopup moves on to idle
 * once the animations stop. Accept and Decline act only in idle: they start the outro, take the
 * entry off, then run the save action and tell the answer screen. When the outro ends, ShowNext
 * picks what follows. Without a menu the state waits, and OnErrorPopupMenuBuilt replays the stored
 * text.
 */
#include "game/ui/ErrorPopup.h"

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/platform/ErrorBox.h"
#include "game/save/SaveGameStorage.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PopupMenus_local.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

const ErrorPopup::SaveActions kSaveGameActions = {SaveGame::DisableSaving, SaveGame::DeleteAndReset, SaveGame::Create,
                                                  SaveGame::ReleaseStorageDevice};

struct PopupData {
    DynArray<int32_t> notices;  // the last is on screen
    int32_t question = 0;       // pending, 0 for none
    PopupState state = kPopupHidden;
    const char* text = nullptr;  // what is on screen, or waits for the menu
    bool questionPrompts = false;
    MenuScreen* (*screenSource)() = nullptr;
    ErrorPopup::SaveActions save = kSaveGameActions;
};
PopupData g_popup;

Menu* PopupMenu() { return GetPopupMenus().popup; }

// The source is asked again for every answer, so the screen is the one it names at that moment.
MenuScreen* AnswerScreen() { return g_popup.screenSource != nullptr ? g_popup.screenSource() : nullptr; }

// Relies on the save questions being numbered in one unbroken run between these two; a question
// outside it has no save action.
bool IsSaveQuestion(int question) { return question >= kQuestionNoStorage && question <= kQuestionLoadFailed; }

// Puts the text on screen with a fresh intro; without the menu it waits.
void ShowText(const char* text, bool isQuestion) {
    // Stored before the menu is looked up, so a text raised without one is kept for later and
    // already blocks input.
    g_popup.text = text;
    g_popup.questionPrompts = isQuestion;
    g_popup.state = kPopupIntro;
    Menu* menu = PopupMenu();
    if (menu == nullptr) return;
    ErrorPopup::ShowButtonPrompts(isQuestion);
    menu->SetWidgetText("errorTextField", text);
    // UpdateErrorPopup leaves the intro only when the menu's animations have stopped, so the
    // looping idle must not run on.
    if (MenuAnimation* idle = menu->FindAnimation("idle")) idle->Stop();
    menu->PlayAnimationOnce(menu->FindAnimation("intro"));
}

void PlayOutro() {
    g_popup.state = kPopupOutro;
    Menu* menu = PopupMenu();
    if (menu == nullptr) return;
    if (MenuAnimation* idle = menu->FindAnimation("idle")) idle->Stop();
    menu->PlayAnimationOnce(menu->FindAnimation("outro"));
}

// The save action runs before the screen is told, so the screen finds it already done. Callers
// clear the pending question first; otherwise a new question raised by the screen in its callback
// would be wiped.
void RunAnswer(int question, bool accepted) {
    if (accepted) {
        if (question == kQuestionNoStorage || question == kQuestionCreateFailed) {
            g_popup.save.disableSaving();
        } else if (question == kQuestionCorrupt || question == kQuestionLoadFailed) {
            g_popup.save.deleteAndReset();
            g_popup.save.create();
        }
    } else if (IsSaveQuestion(question)) {
        g_popup.save.releaseStorageDevice();
    }
    if (MenuScreen* screen = AnswerScreen()) {
        if (accepted)
            screen->OnQuestionAccepted(question);
        else
            screen->OnQuestionDeclined(question);
    }
}

// After an outro: the notice now on top, else the pending question, else hidden.
void ShowNext() {
    if (g_popup.notices.Num() > 0)
        ShowText(ErrorPopup::GetNoticeText(g_popup.notices[g_popup.notices.Num() - 1]), false);
    else if (g_popup.question != 0)
        ShowText(ErrorPopup::GetQuestionText(g_popup.question), true);
    else
        g_popup.state = kPopupHidden;
}

}  // namespace

namespace ErrorPopup {

bool IsBlockingInput() { return g_popup.state != kPopupHidden || ErrorBox::GetFirst() != nullptr; }

void ShowNotice(int notice) {
    // A notice already in the stack is dropped, even when it lies under others, and no intro is
    // replayed.
    for (int i = 0; i < g_popup.notices.Num(); ++i)
        if (g_popup.notices[i] == notice) return;
    int count = g_popup.notices.Num();
    if (count > 0 && g_popup.notices[count - 1] == kNoticeControllerDisconnected) {
        // Goes just under the disconnect notice, and the screen is left as it is: with 2 and 10
        // stacked, raising 3 gives 2, 3, 10, and 3 shows after 10 is closed.
        g_popup.notices.Insert(count - 1, notice);
        return;
    }
    g_popup.notices.Append(notice);
    ShowText(GetNoticeText(notice), false);
}

void ShowQuestion(int question) {
    // With notices up the question is only stored, and ShowNext brings it up when the stack is
    // empty.
    if (g_popup.notices.Num() == 0) ShowText(GetQuestionText(question), true);
    g_popup.question = question;
}

void Accept() {
    if (g_popup.state != kPopupIdle) return;
    int count = g_popup.notices.Num();
    int notice = count > 0 ? g_popup.notices[count - 1] : 0;
    int question = g_popup.question;
    // Started before the screen is told, so that a notice the screen raises in reply replaces the
    // outro with its own intro.
    PlayOutro();
    if (count > 0) {
        // Removed before the callback, or the screen could not raise the same notice again:
        // ShowNotice would drop it as a duplicate.
        g_popup.notices.RemoveIndex(count - 1);
        if (MenuScreen* screen = AnswerScreen()) screen->OnNoticeClosed(notice);
        return;
    }
    g_popup.question = 0;
    RunAnswer(question, true);
}

void Decline() {
    if (g_popup.state != kPopupIdle || g_popup.notices.Num() > 0) return;
    int question = g_popup.question;
    PlayOutro();
    g_popup.question = 0;
    RunAnswer(question, false);
}

void ShowButtonPrompts(bool isQuestion) {
    Menu* menu = PopupMenu();
    if (menu == nullptr) return;
    bool keyboard = IsKeyboardInputActive();
    menu->SetWidgetVisible("buttonsDefault1", keyboard && !isQuestion);
    menu->SetWidgetVisible("buttonsDefault2", keyboard && isQuestion);
    menu->SetWidgetVisible("buttonsController1", !keyboard && !isQuestion);
    menu->SetWidgetVisible("buttonsController2", !keyboard && isQuestion);
    menu->SetWidgetVisible("inputGeneral", !isQuestion);
    menu->SetWidgetVisible("inputChoices", isQuestion);
}

void RefreshButtonPrompts() {
    if (PopupMenu() == nullptr) return;
    ShowButtonPrompts(g_popup.notices.Num() == 0);
}

void SetAnswerScreenSource(MenuScreen* (*source)()) { g_popup.screenSource = source; }

const SaveActions& GetDefaultSaveActions() { return kSaveGameActions; }
void SetSaveActions(const SaveActions& actions) { g_popup.save = actions; }

void AnswerQuestion(bool accepted) {
    int question = g_popup.question;
    if (question == 0) return;
    g_popup.question = 0;
    // A notice still in the stack keeps the popup up, so only an empty stack hides it.
    if (g_popup.notices.Num() == 0) g_popup.state = kPopupHidden;
    RunAnswer(question, accepted);
}

int GetQuestion() { return g_popup.question; }
int GetNoticeCount() { return g_popup.notices.Num(); }

int GetNotice(int index) {
    if (index < 0 || index >= g_popup.notices.Num()) return 0;
    return g_popup.notices[index];
}

PopupState GetState() { return g_popup.state; }
Menu* GetMenu() { return PopupMenu(); }

// The answer screen source and the save actions stay installed.
void Clear() {
    g_popup.notices.Empty();
    g_popup.question = 0;
    g_popup.state = kPopupHidden;
    g_popup.text = nullptr;
}

}  // namespace ErrorPopup

void OnErrorPopupMenuBuilt() {
    if (g_popup.state != kPopupHidden && g_popup.text != nullptr) ShowText(g_popup.text, g_popup.questionPrompts);
}

void UpdateErrorPopup(float dt) {
    Menu* menu = PopupMenu();
    if (g_popup.state == kPopupHidden || menu == nullptr) return;
    menu->Update(dt);
    // Both changes of state wait here, so the length of the menu's intro and outro sets the
    // timing.
    if (!menu->AreAnimationsStopped()) return;
    if (g_popup.state == kPopupIntro) {
        menu->PlayAnimationLooped(menu->FindAnimation("idle"));
        g_popup.state = kPopupIdle;
    } else if (g_popup.state == kPopupOutro) {
        ShowNext();
    }
}
