// The popup's texts by number; the line breaks are the menu's.

#include "game/ui/ErrorPopup.h"

namespace {

// The index is the notice number. The null entries at 5 and 11 hold the places of numbers without
// a text, so removing one would shift every later message to the wrong notice.
const char* const kNoticeTexts[] = {
    "invalid",
    "You've logged out, so we've\nsent you back to the title menu.",
    "Save failed!",
    "Storage device disconnected!\nYour progress can no longer\nbe saved.",
    "Could not retrieve scores.\nCheck network connection\nand try again.",
    nullptr,
    "Network connection lost!\nLeaderboards will not be\navailable until you reconnect\nfrom the leaderboards menu.",
    "This feature is only available\nwhen playing online.",
    "Online service is disabled due\nto parental control restrictions.\n",
    "Graphics changes will not take\neffect until you restart.",
    "Controller disconnected.\nReconnect it or continue\nusing the keyboard.",
    nullptr,
    "Could not create save file.\nQuit the game to free enough\nspace and try again.",
};

// Indexed by question number in the same way, with 5 left empty.
const char* const kQuestionTexts[] = {
    "invalid",
    "None of your progress will\nbe saved.  Continue?",
    "Failed to create save file.\nConitinue without saving\nany of your progress?",
    "Save file is corrupt!\nWould you like to reset it\nand continue?",
    "Could not load your save file.\nDelete it and continue?",
    nullptr,
    "Save file already exists.\nOverwrite it?",
    "You need to be playing online\nfor that.  Switch to online mode?",
};

// The bound N comes from the table itself, so an added text needs no other change. Notices run to
// 12, so -1, 5 and 13 all fall back to entry 0, which therefore must never be null.
template <int N>
const char* TextOf(const char* const (&table)[N], int id) {
    if (id < 0 || id >= N || table[id] == nullptr) return table[0];
    return table[id];
}

}  // namespace

namespace ErrorPopup {

const char* GetNoticeText(int notice) { return TextOf(kNoticeTexts, notice); }
const char* GetQuestionText(int question) { return TextOf(kQuestionTexts, question); }

}  // namespace ErrorPopup
