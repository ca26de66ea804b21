#include "game/ui/ErrorPopup.h"

#include "engine/platform/ErrorBox.h"
#include "game/save/SaveGameStorage.h"

namespace {

constexpr int kMaxNotices = 8;

struct PopupState {
    int notices[kMaxNotices] = {};
    int noticeCount = 0;
    int question = 0;
};
PopupState g_popup;

}  // namespace

namespace ErrorPopup {

bool IsBlockingInput() { return g_popup.noticeCount > 0 || g_popup.question != 0 || ErrorBox::GetFirst() != nullptr; }

void ShowNotice(int notice) {
    for (int i = 0; i < g_popup.noticeCount; ++i)
        if (g_popup.notices[i] == notice) return;
    // Only a few notices exist and repeats are dropped; the queue cannot fill.
    if (g_popup.noticeCount < kMaxNotices) g_popup.notices[g_popup.noticeCount++] = notice;
}

void ShowQuestion(int question) { g_popup.question = question; }

void AnswerQuestion(bool accepted) {
    const int question = g_popup.question;
    if (question == 0) return;
    g_popup.question = 0;
    if (!accepted) {
        SaveGame::ReleaseStorageDevice();
    } else if (question == kQuestionNoStorage || question == kQuestionCreateFailed) {
        SaveGame::DisableSaving();
    } else if (question == kQuestionCorrupt || question == kQuestionLoadFailed) {
        SaveGame::DeleteAndReset();
        SaveGame::Create();
    }
}

int GetQuestion() { return g_popup.question; }
int GetNoticeCount() { return g_popup.noticeCount; }

int GetNotice(int index) {
    if (index < 0 || index >= g_popup.noticeCount) return 0;
    return g_popup.notices[index];
}

void DismissNotice() {
    if (g_popup.noticeCount == 0) return;
    for (int i = 1; i < g_popup.noticeCount; ++i) g_popup.notices[i - 1] = g_popup.notices[i];
    --g_popup.noticeCount;
}

void Clear() { g_popup = PopupState(); }

void Accept() {}

void Decline() {}

void RefreshButtonPrompts(bool) {}

}  // namespace ErrorPopup

void LoadPopupMenus() {}

void FreePopupMenus() {}

void UpdatePopups(float) {}

void DrawPopups() {}
