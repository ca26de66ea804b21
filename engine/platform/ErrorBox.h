#pragma once
// Queued error dialogs, shown one at a time with zenity. The queue owns the
// boxes; screens take no input while one is queued. Main thread only.

#include <cstdint>

class ErrorBox {
public:
    enum State : uint32_t { kWaiting = 1, kShowing = 2, kDismissed = 3 };

    // New box (text cut to 255 characters), state 1, appended to the queue.
    static ErrorBox* CreateWithText(const char* text);
    // New box with an empty text and the code, shown as "Error 0x%x".
    static ErrorBox* CreateWithCode(uint32_t code);
    static void SetText(ErrorBox* box, const char* text);
    static void SetCode(ErrorBox* box, uint32_t code);
    static ErrorBox* GetFirst();
    // Takes the box out of the queue (first match) and deletes it.
    static void Remove(ErrorBox* box);
    static void RemoveAll();
    // Per frame: shows a waiting first box; drops a dismissed one and shows the next.
    static void Update();
    // Runs the blocking dialog; returns zenity's status.
    static int Show(ErrorBox* box);

    char text[256];
    uint32_t code;
    uint32_t state;

private:
    ErrorBox();
};
