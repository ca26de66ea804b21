#pragma once
// The command console (debug panel 1): the last 16 lines of output over an
// input line, and named commands that modules register with a callback.
// Keys arrive through HandleKey (letters in upper case); return runs the
// line, the cursor keys recall earlier input lines, tab completes a command
// name. Drawn with the default font while it is the active panel. Main
// thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/platform/debug/DebugPanel.h"

class FontResource;

constexpr int kConsoleMaxLines = 16;
constexpr int kConsoleLineSize = 128;  // bytes of a line or the input, terminator included
constexpr int kConsoleCommandNameSize = 32;
// Words of one command line handed to a command, the name included; a line
// of 127 characters has at most 64.
constexpr int kConsoleMaxWords = 64;

struct ConsoleLine {
    char text[kConsoleLineSize];
    int32_t length;   // characters in text
    uint8_t isInput;  // an echoed input line
};

// arguments: the words after the command's name, or null when there are none.
using ConsoleCallback = void (*)(const char* const* arguments, int argumentCount);

struct ConsoleCommand {
    char name[kConsoleCommandNameSize];
    ConsoleCallback callback;
};

class DebugConsole : public DebugPanel {
public:
    DebugConsole();
    ~DebugConsole() override;

    // It is the active debug panel.
    bool IsActive() const;

    // Appends a formatted line (cut to 127 characters), dropping the oldest
    // of 16. The line stays valid until the next print.
    ConsoleLine* Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats into 256 characters, then appends the result as plain text.
    ConsoleLine* PrintText(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Registers a command; a name already registered (ignoring case) prints
    // "error: command '%s' already exists" and keeps the first. A name of 32
    // characters or more is fatal.
    void AddCommand(const char* name, ConsoleCallback callback);
    // The first command of that name ignoring case, or null.
    ConsoleCommand* FindCommand(const char* name);

    // Recalls an earlier (-1) or later (+1) input line; past the newest the
    // input is cleared.
    void HistoryStep(int delta);
    // A single word becomes the first registered command name it begins
    // (ignoring case).
    void Complete();
    // Echoes the input, calls the command its first word names with the
    // other words (or prints "invalid command %s"), clears the input.
    void Execute();

    void Update(float dt) override;
    void Draw() override;
    // Printable characters, backspace, tab, escape, return and the cursor
    // keys are handled; anything with modifier flags is not.
    bool HandleKey(const InputEvent& event) override;

    DynArray<ConsoleLine> lines;
    char input[kConsoleLineSize];
    int32_t inputLength;
    uint8_t startFlag;  // set at construction; nothing reads it
    DynArray<ConsoleCommand> commands;
    FontResource* font;    // a reference held from the first draw on
    int32_t historyIndex;  // the line recalled last, -1 for none

private:
    // Appends text as it is (never as a format).
    ConsoleLine* AppendLine(const char* text, int formattedLength);
};

// Splits text in place into words at blanks, tabs and commas: a terminator is
// written behind each word, and at most maxWords words are stored (the rest
// of the text is not split). Returns the number stored.
int SplitConsoleWords(char* text, const char* words[], int maxWords);
