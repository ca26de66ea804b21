/*
 * Checks a list of command-line tokens kept in one fixed buffer: how text or a vector becomes
 * tokens, how options are looked up and consumed, and how the buffer fills. Successful lookups
 * take tokens out, so the order of calls within a test matters and the remaining list is checked
 * as closely as the value returned. Overflow ends the process, so those cases run in a child whose
 * exit code and output are examined.
 */
#include "engine/core/ArgumentList.h"

#include <gtest/gtest.h>
#include <string>

#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

namespace {
// Puts one space between tokens whatever separated them before, so token borders are lost: "[-x
// 1]" and "[-x][1]" both join to "-x 1". Tokens keeps them visible.
std::string Joined(const ArgumentList& list) {
    char text[ArgumentList::kBufferSize];
    list.ToString(text, sizeof text);
    return text;
}

std::string Tokens(const ArgumentList& list) {
    std::string text;
    for (int i = 0; i < list.Num(); ++i) text += std::string("[") + list.Token(i) + "]";
    return text;
}
}  // namespace

TEST(ArgumentList, OptionsAreMatchedIgnoringCaseAndTakenOut) {
    ArgumentList list("  -Width 640\t-fullscreen -name=abc  ");
    EXPECT_EQ(Tokens(list), "[-Width][640][-fullscreen][-name=abc]");

    int width = 0;
    // Both tokens go, the name and the 640 after it; otherwise the value would stay behind as a
    // stray token.
    ASSERT_TRUE(list.GetInt(&width, "width"));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(Joined(list), "-fullscreen -name=abc");

    EXPECT_TRUE(list.HasFlag("FULLSCREEN"));
    EXPECT_FALSE(list.HasFlag("FULLSCREEN")) << "a flag is taken out when found";
    const char* name = list.TakeOption("name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(list.Num(), 0);
    EXPECT_EQ(Joined(list), "");

    int untouched = 7;
    EXPECT_FALSE(list.GetInt(&untouched, "width")) << "read once, gone";
    EXPECT_EQ(untouched, 7);
}

TEST(ArgumentList, WhatTakeOptionMatches) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;  // null: no match
        const char* left;   // the list afterwards
    };
    // In the "-DIR=a=b" row the value starts after the first '=', so later ones belong to it, and
    // only the first match is taken: "-dir c" stays for another call.
    const Case cases[] = {
        {"-name= -name=x", "name", "x", "-name="},      // an empty value is no match
        {"-names x", "name", nullptr, "-names x"},      // a longer name is no match
        {"-a -debug", "debug", nullptr, "-a -debug"},   // a last "-name" has no value
        {"-dir -other rest", "dir", "-other", "rest"},  // the next token, whatever it is
        {"x -DIR=a=b -dir c", "dir", "a=b", "x -dir c"},
        {"dir value", "dir", nullptr, "dir value"},  // no '-'
        {"", "dir", nullptr, ""},
    };
    for (const Case& c : cases) {
        ArgumentList list(c.text);
        const char* value = list.TakeOption(c.name);
        // A null value means no match, and the list is compared in that case too, since a failed
        // lookup must leave it as it was.
        if (c.value == nullptr)
            EXPECT_EQ(value, nullptr) << c.text;
        else
            EXPECT_STREQ(value ? value : "(none)", c.value) << c.text;
        EXPECT_EQ(Joined(list), c.left) << c.text;
    }

    ArgumentList flags("-a -debug");
    EXPECT_TRUE(flags.HasFlag("debug")) << "HasFlag finds the last token TakeOption skips";
    EXPECT_FALSE(flags.HasFlag("")) << "a lone '-' is no flag of the list";
}

TEST(ArgumentList, TypedGetters) {
    struct BoolCase {
        const char* value;
        bool found;
        bool result;
    };
    // Words match in any case, but the digit 1 is not accepted as a boolean.
    const BoolCase bools[] = {{"true", true, true},   {"YES", true, true}, {"No", true, false},
                              {"false", true, false}, {"1", false, true},  {"maybe", false, true}};
    for (const BoolCase& c : bools) {
        ArgumentList list((std::string("-vsync ") + c.value).c_str());
        // Starts true so that the rows "1" and "maybe" can show it was not overwritten with false.
        bool out = true;
        EXPECT_EQ(list.GetBool(&out, "vsync"), c.found) << c.value;
        EXPECT_EQ(out, c.result) << c.value << ": a value that is no boolean leaves the output alone";
        EXPECT_EQ(list.Num(), 0) << c.value << ": consumed either way";
    }

    // Leading digits count and the rest is dropped, so "12xyz" gives 12. Text without digits gives
    // 0 yet still reports found, and "-7" is taken as a value despite its '-'.
    ArgumentList ints("-a 12xyz -b abc -c -7 -d 99999999999");
    int a = -1, b = -1, c = -1, d = -1;
    EXPECT_TRUE(ints.GetInt(&a, "a"));
    EXPECT_TRUE(ints.GetInt(&b, "b"));
    EXPECT_TRUE(ints.GetInt(&c, "c"));
    EXPECT_TRUE(ints.GetInt(&d, "d"));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(d, 2147483647) << "clamped, not wrapped";

    ArgumentList strings("-resourceDir=/opt/game/data");
    char dir[32] = "unchanged";
    EXPECT_FALSE(strings.GetString(dir, sizeof dir, "missing"));
    EXPECT_STREQ(dir, "unchanged");
    EXPECT_TRUE(strings.GetString(dir, sizeof dir, "RESOURCEDIR"));
    EXPECT_STREQ(dir, "/opt/game/data");
}

TEST(ArgumentList, BuildingAppendingAndCopying) {
    const char* argv[] = {"zintaro", "-w", "a b"};
    ArgumentList fromVector(3, argv);
    EXPECT_EQ(Tokens(fromVector), "[zintaro][-w][a b]") << "vector entries are not split";
    // The terminators between tokens count but the last one does not: 7 + 1 + 2 + 1 + 3 = 14.
    EXPECT_EQ(fromVector.GetTextLength(), 14);

    ArgumentList list;
    list.Append("-x 1");
    EXPECT_EQ(Tokens(list), "[-x 1]") << "an appended text stays one token";
    list.AppendFormat("-level=%d", 3);
    list.AppendFormat("%s", std::string(200, 'z').c_str());
    ASSERT_EQ(list.Num(), 3);
    EXPECT_EQ(std::string(list.Token(2)), std::string(127, 'z')) << "formatted text is cut at 127";
    EXPECT_EQ(list.GetTextLength(), 4 + 1 + 8 + 1 + 127) << "each token keeps its terminator";

    ArgumentList copy(list);
    // Refills the source's buffer after the copy was made; a copy that still pointed there would
    // now read "-other" or leftovers.
    list.Parse("-other");
    EXPECT_EQ(Tokens(list), "[-other]");
    ASSERT_EQ(copy.Num(), 3);
    EXPECT_STREQ(copy.Token(1), "-level=3") << "the copy's tokens point into its own buffer";
    int level = 0;
    EXPECT_TRUE(copy.GetInt(&level, "level"));
    EXPECT_EQ(level, 3);

    ArgumentList assigned;
    assigned = copy;
    // GetInt took "-level=3" out of copy, so two tokens arrive here. A second argument of 0
    // removes nothing, and 1 then removes "-x 1", leaving the 127 z's.
    assigned.RemoveTokens(0, 0);
    assigned.RemoveTokens(0, 1);
    EXPECT_EQ(assigned.Num(), 1);
    assigned.Append("-tail");
    EXPECT_EQ(Tokens(assigned), "[" + std::string(127, 'z') + "][-tail]");
    assigned.Clear();
    EXPECT_EQ(assigned.Num(), 0);
    EXPECT_EQ(assigned.GetTextLength(), 0);
}

TEST(ArgumentList, AppendReusesTheTextOfTokensTakenOut) {
    // A full buffer: 511 characters. Taking the last token out frees its room.
    std::string head(400, 'h');
    std::string tail(109, 't');
    // 400 + 1 + 1 + 109 = 511 characters, which with the terminator fill the buffer.
    ArgumentList list((head + " -" + tail).c_str());
    EXPECT_TRUE(list.HasFlag(tail.c_str()));
    // 110 characters fit exactly where '-' and the 109 t's were: 400 + 1 + 110 = 511. Without the
    // freed room this append would be fatal.
    list.Append(std::string(110, 'n').c_str());
    EXPECT_EQ(list.Num(), 2);
    EXPECT_EQ(list.GetTextLength(), 511);
}

TEST(ArgumentList, OverflowIsFatal) {
    const std::string big(600, 'q');
    const std::string half(255, 'h');
    struct Case {
        const char* what;
        std::function<void()> body;
        // The numbers in brackets are the bytes of room left and the text's length without its
        // terminator.
        const char* message;
    };
    const Case cases[] = {
        {"parse", [&] { ArgumentList list(big.c_str()); }, "string: failed to copy string"},
        {"vector",
         [&] {
             const char* argv[] = {half.c_str(), half.c_str(), "x"};  // 256 + 256 bytes, then no room
             ArgumentList list(3, argv);
         },
         "(0 < 1)"},
        {"append",
         [&] {
             // 500 characters and a terminator use 501 of 512 bytes, leaving 11 for a text of 12.
             ArgumentList list(std::string(500, 'a').c_str());
             list.Append("0123456789ab");
         },
         "string: failed to copy string '0123456789ab' (11 < 12)"},
        {"value",
         [&] {
             ArgumentList list("-dir /a/long/path");
             char out[8];
             list.GetString(out, sizeof out, "dir");
         },
         "string: failed to copy string '/a/long/path' (8 < 12)"},
        {"join",
         [&] {
             ArgumentList list("-a -b");
             // The joined text has 5 characters and its terminator needs a sixth byte, so equal
             // numbers already fail.
             char out[5];
             list.ToString(out, sizeof out);
         },
         "string: failed to copy string '-a -b' (5 < 5)"},
    };
    for (const Case& c : cases) {
        ChildResult result = RunInChild([&] {
            // The log has to exist before the body runs, because the fatal message is looked for
            // in the child's output.
            CreateLog(StdoutAndFileSink);
            c.body();
            // Reached only if the body returns, so finding this word means the overflow was not
            // fatal.
            std::printf("survived\n");
        });
        EXPECT_EQ(result.exitCode, 255) << c.what;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.what << ": " << result.out;
        EXPECT_EQ(result.out.find("survived"), std::string::npos) << c.what;
    }

    // The vector case without its "x": 255 + 1 + 255 = 511 characters, and the last terminator
    // takes the final byte.
    const char* fits[] = {half.c_str(), half.c_str()};
    ArgumentList exactlyFull(2, fits);
    EXPECT_EQ(exactlyFull.GetTextLength(), 511);
}
