// The debug console: output lines, typing and its keys, the history, tab
// completion and running commands with their words.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/debug/DebugConsole.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

namespace {

// One run of a command callback. nullArguments is kept separately because a null list and an empty
// one would both leave words empty.
struct Call {
    std::string command;
    bool nullArguments;
    std::vector<std::string> words;
};
// Command callbacks are plain functions without a context pointer, so they can report only through
// a global; SetUp empties it for each test.
std::vector<Call> g_calls;

void Record(const char* command, const char* const* arguments, int count) {
    Call call{command, arguments == nullptr, {}};
    // The words are copied at once, so the records do not depend on the console's text after the
    // callback returns. With a null list the count must be 0, as the loop would read through it
    // otherwise.
    for (int i = 0; i < count; ++i) call.words.push_back(arguments[i]);
    g_calls.push_back(call);
}
// Each callback records its own name, which shows which one ran however the command was typed.
void HelpCommand(const char* const* arguments, int count) { Record("help", arguments, count); }
void HelloCommand(const char* const* arguments, int count) { Record("hello", arguments, count); }

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;
// The cursor keys lie above 255 and so cannot be confused with typed characters.
constexpr uint32_t kUp = 273;
constexpr uint32_t kDown = 274;

// Sends one key-down event and returns whether the console used it.
bool Press(DebugConsole& console, uint32_t key) {
    InputEvent event{};
    event.type = kInputKeyDown;
    event.key = key;
    return console.HandleKey(event);
}

void Type(DebugConsole& console, const std::string& text) {
    // The cast keeps a negative char from becoming a huge key code: -1 gives 255 and not
    // 0xFFFFFFFF.
    for (char c : text) Press(console, static_cast<uint8_t>(c));
}

void Enter(DebugConsole& console, const std::string& text) {
    Type(console, text);
    Press(console, kReturn);
}

// Needs at least one line; with none the index would be -1.
std::string LastLine(const DebugConsole& console) { return console.lines[console.lines.Num() - 1].text; }

class DebugConsoleTest : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    DebugConsole m_console;
};

}  // namespace

TEST_F(DebugConsoleTest, KeepsTheLast16LinesCutTo127Characters) {
    EXPECT_EQ(m_console.id, 1);
    for (int i = 0; i < 20; ++i) m_console.Print("line %d", i);
    ASSERT_EQ(m_console.lines.Num(), 16);
    EXPECT_STREQ(m_console.lines[0].text, "line 4");
    EXPECT_STREQ(m_console.lines[15].text, "line 19");
    EXPECT_EQ(m_console.lines[15].length, 7);
    EXPECT_FALSE(m_console.lines[15].isInput);

    const std::string longText(200, 'w');
    ConsoleLine* line = m_console.Print("%s", longText.c_str());
    EXPECT_EQ(std::string(line->text), longText.substr(0, 127));
    EXPECT_EQ(line->length, 127) << "the length of what the line holds";

    // The first argument alone fills the line, so nothing of the second one is left.
    line = m_console.PrintText("%s%s", longText.c_str(), "100%d");
    EXPECT_EQ(std::string(line->text), longText.substr(0, 127));
    line = m_console.PrintText("%s", "100%d %s");
    EXPECT_STREQ(line->text, "100%d %s") << "the formatted result is not formatted again";
}

TEST_F(DebugConsoleTest, CommandsAreRegisteredOnceByNameIgnoringCase) {
    m_console.AddCommand("help", HelpCommand);
    // The name differs only in case, so it counts as taken: the first callback stays and an error
    // line is printed.
    m_console.AddCommand("HELP", HelloCommand);
    ASSERT_EQ(m_console.commands.Num(), 1);
    EXPECT_EQ(m_console.FindCommand("Help")->callback, HelpCommand);
    // A lookup needs the whole name; a beginning such as "hel" is left to tab completion.
    EXPECT_EQ(m_console.FindCommand("hel"), nullptr);
    ASSERT_EQ(m_console.lines.Num(), 1);
    EXPECT_EQ(LastLine(m_console), "error: command 'HELP' already exists");

    // A name that is too long ends the process, so this runs in a child whose exit code and output
    // can be examined.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        DebugConsole child;
        child.AddCommand("a_name_that_is_far_too_long_to_keep", HelpCommand);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string 'a_name_that_is_far_too_long_to_keep'"), std::string::npos)
        << r.out;
}

TEST_F(DebugConsoleTest, KeysEditTheInput) {
    struct Case {
        uint32_t key;
        bool handled;
        const char* input;  // after the key
    };
    // The rows build on each other, as the input is not cleared between them. Escape and backspace
    // on an empty input count as handled although they change nothing, while a code with the
    // 0x10000 bit set is refused even if its low part is a letter or a cursor key.
    const Case cases[] = {
        {'A', true, "A"},
        {'%', true, "A%"},
        {' ', true, "A% "},
        {kBackspace, true, "A%"},
        {kEscape, true, "A%"},
        {'B' | 0x10000u, false, "A%"},
        {kUp | 0x10000u, false, "A%"},
        {0x7F, false, "A%"},
        {300, false, "A%"},
        {kBackspace, true, "A"},
        {kBackspace, true, ""},
        {kBackspace, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Press(m_console, c.key), c.handled) << "key " << c.key;
        EXPECT_STREQ(m_console.input, c.input) << "after key " << c.key;
        EXPECT_EQ(m_console.inputLength, static_cast<int>(std::strlen(c.input)));
    }

    // The table leaves the input empty, so 127 of the 130 characters fit and the last 3 are
    // dropped.
    Type(m_console, std::string(130, 'X'));
    EXPECT_EQ(std::string(m_console.input), std::string(127, 'X'));
    EXPECT_EQ(m_console.inputLength, 127);
}

TEST_F(DebugConsoleTest, ReturnRunsTheCommandWithItsWords) {
    m_console.AddCommand("help", HelpCommand);
    m_console.AddCommand("hello", HelloCommand);

    Enter(m_console, "HELP 1,2 3");
    Enter(m_console, "HELLO");
    // Type sends the \t as the Tab key, so it asks for completion and adds no character. With two
    // words already typed that changes nothing, and the extra commas and spaces produce no empty
    // words.
    Enter(m_console, " ,HELP,,  X\t ");
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].command, "help");
    EXPECT_EQ(g_calls[0].words, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(g_calls[1].command, "hello");
    EXPECT_TRUE(g_calls[1].nullArguments) << "a command alone gets no word list";
    EXPECT_EQ(g_calls[2].words, std::vector<std::string>{"X"});

    // One echo for each line entered; the callbacks print nothing themselves.
    ASSERT_EQ(m_console.lines.Num(), 3);
    EXPECT_STREQ(m_console.lines[0].text, "HELP 1,2 3") << "the echo keeps the whole line";
    EXPECT_TRUE(m_console.lines[0].isInput);
    EXPECT_STREQ(m_console.input, "");
    EXPECT_EQ(m_console.historyIndex, -1);

    // Adds two lines, the echo and the error, which names only the first word.
    Enter(m_console, "SAY 100%S %D");
    ASSERT_EQ(m_console.lines.Num(), 5);
    EXPECT_STREQ(m_console.lines[3].text, "SAY 100%S %D") << "input is echoed literally";
    EXPECT_EQ(LastLine(m_console), "invalid command SAY");
    EXPECT_FALSE(m_console.lines[4].isInput);

    Enter(m_console, "");
    EXPECT_EQ(m_console.lines.Num(), 6) << "an empty line is echoed and runs nothing";
    EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(DebugConsoleTest, LongestLineHandsOverEveryWord) {
    m_console.AddCommand("x", HelpCommand);
    std::string line = "X";
    // 1 + 63 * 2 = 127 characters, a full input. Single letters with single separators give the
    // highest possible number of words, 64; the first is the command and 63 are handed over.
    for (int i = 0; i < 63; ++i) line += ",Y";
    ASSERT_EQ(line.size(), 127u);
    Enter(m_console, line);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].words.size(), 63u);

    // Four words meet room for two: the split must stop there and still end "b" at the comma. The
    // text is a writable array because the function takes it as one.
    char text[] = "a b,c d";
    const char* words[2];
    EXPECT_EQ(SplitConsoleWords(text, words, 2), 2) << "the word list stops at its room";
    EXPECT_STREQ(words[0], "a");
    EXPECT_STREQ(words[1], "b");
}

TEST_F(DebugConsoleTest, TabCompletesASingleWordToTheFirstMatch) {
    m_console.AddCommand("help", HelpCommand);
    m_console.AddCommand("hello", HelloCommand);
    struct Case {
        const char* typed;
        const char* after;
    };
    // "HEL" fits both commands and gives "help", which was registered first. A match replaces the
    // input with the registered spelling, and a comma after the word is enough to prevent
    // completion.
    const Case cases[] = {
        {"HEL", "help"},  {"HELL", "hello"},  {"", ""},
        {"XYZ", "XYZ"},   {"HEL 1", "HEL 1"},  // two words: nothing, and the input stays whole
        {"HEL,", "HEL,"},
    };
    for (const Case& c : cases) {
        // The text of the previous case is still there. Length and text are reset together, since
        // typing goes on from the length.
        m_console.input[0] = '\0';
        m_console.inputLength = 0;
        Type(m_console, c.typed);
        // Tab counts as handled even when nothing matches.
        EXPECT_TRUE(Press(m_console, kTab));
        EXPECT_STREQ(m_console.input, c.after) << "typed '" << c.typed << "'";
        EXPECT_EQ(m_console.inputLength, static_cast<int>(std::strlen(c.after)));
    }
}

TEST_F(DebugConsoleTest, CursorKeysWalkTheInputLines) {
    Press(m_console, kUp);
    EXPECT_STREQ(m_console.input, "") << "no lines: nothing to recall";

    Enter(m_console, "FIRST");  // echo, then "invalid command FIRST"
    Enter(m_console, "SECOND");
    m_console.Print("output");
    struct Step {
        uint32_t key;
        const char* input;
        int historyIndex;
    };
    // The lines are now 0 "FIRST", 1 its error, 2 "SECOND", 3 its error and 4 "output". Up stops
    // only at the echoed input, so it goes from 2 to 0 and stays there. Down returns to 2, then
    // moves past the newest entry to an empty input with index -1.
    const Step steps[] = {
        {kUp, "SECOND", 2},   {kUp, "FIRST", 0}, {kUp, "FIRST", 0},
        {kDown, "SECOND", 2}, {kDown, "", -1},   {kDown, "", -1},
    };
    for (const Step& step : steps) {
        Press(m_console, step.key);
        EXPECT_STREQ(m_console.input, step.input);
        EXPECT_EQ(m_console.historyIndex, step.historyIndex);
    }

    const std::string longest(127, 'L');
    Enter(m_console, longest);
    // Entering the line ended the walk through the history, so Up starts again at the newest
    // input.
    Press(m_console, kUp);
    EXPECT_EQ(m_console.inputLength, 127);
    Type(m_console, "M");
    EXPECT_EQ(std::string(m_console.input), longest) << "a recalled line is full at 127 characters";
    // Recalling must restore the length along with the text, or this would not remove exactly the
    // last character, leaving 126.
    Press(m_console, kBackspace);
    EXPECT_EQ(std::string(m_console.input), longest.substr(0, 126));
}
