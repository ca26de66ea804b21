/*
 * Edits a line of input key by key, runs it as a command and draws it under the recent output.
 * HandleKey feeds the input buffer and passes return, tab and the cursor keys on to Execute,
 * Complete and HistoryStep. Echoed input and printed output share one list, so recalling history
 * means walking that list for lines marked as input. The input buffer is kept terminated and
 * inputLength in step with it by each method that changes them.
 */
#include "engine/platform/debug/DebugConsole.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Events.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

namespace {

constexpr uint32_t kKeyBackspace = 8;
constexpr uint32_t kKeyTab = 9;
constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyUp = 273;
constexpr uint32_t kKeyDown = 274;

constexpr const char* kWordDelimiters = " \t,";

}  // namespace

// Runs of delimiters count as one, so "add 3,,4" gives "add", "3" and "4". The stored words point
// into text, which must outlive them.
int SplitConsoleWords(char* text, const char* words[], int maxWords) {
    int count = 0;
    char* p = text;
    while (count < maxWords) {
        p += std::strspn(p, kWordDelimiters);
        if (*p == '\0') break;
        words[count++] = p;
        p += std::strcspn(p, kWordDelimiters);
        if (*p == '\0') break;
        *p++ = '\0';
    }
    return count;
}

DebugConsole::DebugConsole()
    : DebugPanel(kDebugPanelConsole), input{}, inputLength(0), startFlag(1), font(nullptr), historyIndex(-1) {}

DebugConsole::~DebugConsole() {
    if (font != nullptr) font->Release();
}

bool DebugConsole::IsActive() const { return GetActiveDebugPanel() == this; }

ConsoleLine* DebugConsole::AppendLine(const char* text, int formattedLength) {
    // Dropping the oldest line shifts the others down, which is why a returned line pointer is
    // good only until the next print.
    if (lines.Num() == kConsoleMaxLines) lines.RemoveIndex(0);
    ConsoleLine line;
    StrCopy(line.text, text, sizeof(line.text));
    // What the line holds, so that a recalled line's length matches its text.
    int held = static_cast<int>(std::strlen(line.text));
    // For a formatted text of 300 characters the caller passes 300, but the line holds 127, and
    // that is stored.
    line.length = formattedLength < held ? formattedLength : held;
    line.isInput = 0;
    int index = lines.Append(line);
    return &lines[index];
}

ConsoleLine* DebugConsole::Print(const char* format, ...) {
    char text[kConsoleLineSize];
    va_list args;
    va_start(args, format);
    int formatted = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // A negative result is a formatting error; the buffer's content can't be relied on then, so an
    // empty line is appended.
    if (formatted < 0) text[0] = '\0';
    return AppendLine(text, formatted < 0 ? 0 : formatted);
}

ConsoleLine* DebugConsole::PrintText(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    StrFormatV(text, sizeof(text), format, args);
    va_end(args);
    return AppendLine(text, static_cast<int>(std::strlen(text)));
}

void DebugConsole::AddCommand(const char* name, ConsoleCallback callback) {
    if (FindCommand(name) != nullptr) {
        Print("error: command '%s' already exists", name);
        return;
    }
    ConsoleCommand command;
    StrCopyOrDie(command.name, name, sizeof(command.name));
    command.callback = callback;
    commands.Append(command);
}

ConsoleCommand* DebugConsole::FindCommand(const char* name) {
    for (ConsoleCommand& command : commands)
        if (StrEqualNoCase(command.name, name)) return &command;
    return nullptr;
}

void DebugConsole::HistoryStep(int delta) {
    // A step of 0 would never leave a line that is not an input line.
    if (lines.IsEmpty() || delta == 0) return;
    const int count = lines.Num();
    // Starts just past the last line when nothing is recalled. With input at 0 and 2 and output at
    // 1 and 3, the first step of -1 passes 3 and stops at 2, the second stops at 0.
    int i = (historyIndex == -1 ? count : historyIndex) + delta;
    while (i >= 0 && i < count && !lines[i].isInput) i += delta;
    // No earlier input line: the current input and position stay as they are.
    if (i < 0) return;
    if (i >= count) {
        input[0] = '\0';
        inputLength = 0;
        historyIndex = -1;
        return;
    }
    StrCopy(input, lines[i].text, sizeof(input));
    inputLength = static_cast<int32_t>(std::strlen(input));
    historyIndex = i;
}

void DebugConsole::Complete() {
    // Splitting writes terminators: count the words of a copy and keep the
    // live input whole.
    char copy[kConsoleLineSize];
    StrCopy(copy, input, sizeof(copy));
    const char* words[kConsoleMaxWords];
    // Nothing is completed for an empty input or once arguments have been typed.
    if (SplitConsoleWords(copy, words, kConsoleMaxWords) != 1) return;
    for (const ConsoleCommand& command : commands) {
        // Registration order decides between several matches: "he" becomes "heal" if that was
        // added before "help".
        if (StrNEqualNoCase(command.name, input, inputLength)) {
            StrCopy(input, command.name, sizeof(input));
            inputLength = static_cast<int32_t>(std::strlen(input));
            return;
        }
    }
}

void DebugConsole::Execute() {
    // Echoed before the command runs, so that its output appears below the line that caused it.
    AppendLine(input, inputLength)->isInput = 1;

    char copy[kConsoleLineSize];
    StrCopy(copy, input, sizeof(copy));
    const char* words[kConsoleMaxWords];
    int count = SplitConsoleWords(copy, words, kConsoleMaxWords);
    if (count > 0) {
        ConsoleCommand* command = FindCommand(words[0]);
        if (command != nullptr) {
            // The arguments point into the local copy and are valid only during the call. For
            // "give 3 4" the callback gets "3" and "4" with a count of 2.
            command->callback(count > 1 ? &words[1] : nullptr, count - 1);
        } else {
            Print("invalid command %s", words[0]);
        }
    }

    input[0] = '\0';
    inputLength = 0;
    // The next step back starts from the newest line again.
    historyIndex = -1;
}

void DebugConsole::Update(float) {}

bool DebugConsole::HandleKey(const InputEvent& event) {
    const uint32_t key = event.key;
    // The range test must come first: isprint is defined only for unsigned char values and EOF,
    // while the cursor keys lie above 255.
    if (key < 256 && std::isprint(static_cast<int>(key))) {
        // Leaves room for the terminator; at 127 characters further ones are dropped but still
        // count as handled.
        if (inputLength < kConsoleLineSize - 1) {
            input[inputLength++] = static_cast<char>(key);
            input[inputLength] = '\0';
        }
        return true;
    }
    switch (key) {
        case kKeyBackspace:
            if (inputLength > 0) input[--inputLength] = '\0';
            return true;
        case kKeyTab:
            Complete();
            return true;
        case kKeyEscape:
            return true;
        case kKeyReturn:
            Execute();
            return true;
        case kKeyUp:
            HistoryStep(-1);
            return true;
        case kKeyDown:
            HistoryStep(+1);
            return true;
        default:
            return false;
    }
}

void DebugConsole::Draw() {
    if (!IsActive()) return;
    // Fetched at the first draw rather than at construction; the destructor gives the reference
    // back.
    if (font == nullptr) ReplaceReference(font, FontResource::GetDefault());
    TextRenderer text(font, 16);
    text.SetMatrix(Matrix4::Identity);  // the scene's own y-down units, as the quads
    const float lineHeight = text.GetLineHeight();
    // One row more than there are lines, for the prompt: three lines of height 20 need 80 units.
    const float background[4] = {0, 0, static_cast<float>(CurrentGLRenderDevice()->GetDisplay()->width),
                                 static_cast<float>(lines.Num() + 1) * lineHeight};
    DrawQuad(text.matrix, background, DefaultFlatMaterial, 0xC0000000u);

    float y = 0;
    for (const ConsoleLine& line : lines) {
        // Output is shown as it is, never used as a format.
        if (line.isInput) {
            text.DrawFormat(Vector4(0, y, 0, 0), "> %s", line.text);
        } else {
            text.DrawText(Vector4(0, y, 0, 0), line.text);
        }
        y += lineHeight;
    }
    char prompt[kConsoleLineSize];
    StrFormat(prompt, sizeof(prompt), "> %s_", input);
    text.DrawText(Vector4(0, y, 0, 0), prompt);
}
