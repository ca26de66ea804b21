/*
 * Keeps error messages in a queue, oldest first, and shows the one at the front through a platform
 * dialog. The queue owns the boxes: callers get plain pointers that die when Remove, RemoveAll or
 * Update deletes the box.
 */
#include "engine/platform/ErrorBox.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynArray.h"
#include "engine/platform/os/FatalError.h"

namespace {
DynArray<ErrorBox*>& Queue() {
    static DynArray<ErrorBox*> queue;
    return queue;
}

// strncpy writes no terminator when the text fills its limit, so the last byte is set by hand and
// longer text is cut.
void CopyText(ErrorBox* box, const char* text) {
    std::strncpy(box->text, text, sizeof box->text - 1);
    box->text[sizeof box->text - 1] = '\0';
}

// The desktop has no dialog to close: zenity returns once the user closed it.
void ClosePlatformDialog() {}
}  // namespace

ErrorBox::ErrorBox() : text{}, code(0), state(kWaiting) {}

ErrorBox* ErrorBox::CreateWithText(const char* text) {
    auto* box = new ErrorBox;
    CopyText(box, text);
    Queue().Append(box);
    return box;
}

// The text stays empty, which is what makes Show fall back to the code.
ErrorBox* ErrorBox::CreateWithCode(uint32_t code) {
    auto* box = new ErrorBox;
    box->code = code;
    Queue().Append(box);
    return box;
}

void ErrorBox::SetText(ErrorBox* box, const char* text) { CopyText(box, text); }
void ErrorBox::SetCode(ErrorBox* box, uint32_t code) { box->code = code; }

ErrorBox* ErrorBox::GetFirst() { return Queue().IsEmpty() ? nullptr : Queue()[0]; }

void ErrorBox::Remove(ErrorBox* box) {
    if (box->state == kShowing) ClosePlatformDialog();
    Queue().Remove(box);
    delete box;
}

void ErrorBox::RemoveAll() {
    if (Queue().IsEmpty()) return;
    ClosePlatformDialog();
    for (ErrorBox* box : Queue()) delete box;
    Queue().Empty();
}

// A dismissed box is deleted and the next one shown in the same call.
void ErrorBox::Update() {
    if (Queue().IsEmpty()) return;
    ErrorBox* first = Queue()[0];
    if (first->state == kWaiting) {
        Show(first);
    } else if (first->state == kDismissed) {
        Queue().RemoveIndex(0);
        delete first;
        if (!Queue().IsEmpty()) Show(Queue()[0]);
    }
}

// Text wins over the code; without text, code 16 reads "Error 0x10".
int ErrorBox::Show(ErrorBox* box) {
    if (box->text[0] != '\0') return ShowErrorDialog(nullptr, box->text);
    char text[32];
    std::snprintf(text, sizeof text, "Error 0x%x", box->code);
    return ShowErrorDialog(nullptr, text);
}
