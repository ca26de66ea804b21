/*
 * These tests create a log whose sink appends the text to a shared vector, send messages through
 * the global call or a channel, and compare the vector, the ring and the recent text. The fixture
 * empties the vector before creating the log and destroys the log afterwards, so tests do not see
 * one another's lines. The last test goes without the fixture because it needs the state with no
 * log.
 */
#include "engine/platform/os/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_lines;
void CaptureSink(int, const char* text) { g_lines.push_back(text); }

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        m_log = CreateLog(CaptureSink);
    }
    void TearDown() override { DestroyLog(m_log); }
    Log* m_log = nullptr;
};
}  // namespace

TEST_F(LogTest, RingKeepsTheLastEightMessages) {
    for (int i = 1; i <= 9; ++i) LogMessage("message %d", i);
    EXPECT_STREQ(GetLastLogMessage(), "message 9");
    // Messages 1 to 8 fill slots 0 to 7; the ninth wraps to slot 0 and leaves the index at 1, the
    // next slot to write.
    EXPECT_EQ(m_log->ringIndex, 1);
    EXPECT_STREQ(m_log->ring, "message 9") << "the ninth message reuses the first slot";

    char recent[4096];
    GetRecentLogText(recent, sizeof recent);
    EXPECT_STREQ(recent, "message 2\nmessage 3\nmessage 4\nmessage 5\nmessage 6\nmessage 7\nmessage 8\nmessage 9");
}

TEST_F(LogTest, RecentTextKeepsWhatFitsAndCutsTheNewest) {
    LogMessage("old");
    LogMessage("mid");
    LogMessage("newest message");
    struct Case {
        int size;
        const char* expected;
    };
    // The three texts joined by newlines take 3+1+3+1+14 = 22 characters, so 23 bytes hold them
    // with the terminator and a 24th lets in one newline from an empty slot. Oldest text goes
    // first; at 10 bytes even the newest message is cut, to nine characters.
    const Case cases[] = {
        {64, "\n\n\n\n\nold\nmid\nnewest message"},  // empty slots count as empty messages
        {24, "\nold\nmid\nnewest message"},
        {23, "old\nmid\nnewest message"},
        {19, "mid\nnewest message"},
        {10, "newest me"},
        {1, ""},
    };
    for (const Case& c : cases) {
        char buffer[128];
        GetRecentLogText(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    }
}

TEST_F(LogTest, ChannelsPrefixTheirName) {
    LogChannel* render = AddLogChannel(m_log, "render");
    LogChannelPrint(render, kLogMessage, "need a device!");
    LogMessage("plain");
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], "render: need a device!");
    EXPECT_EQ(g_lines[1], "plain");

    EXPECT_EQ(FindLogChannel(m_log, "render"), render);
    EXPECT_EQ(FindLogChannel(m_log, "Render"), nullptr);
    EXPECT_EQ(FindLogChannel(m_log, ""), GetDefaultLogChannel());

    LogChannel* longName = AddLogChannel(m_log, "a-channel-name-longer-than-thirty-one");
    EXPECT_EQ(longName->nameLength, 31);
}

TEST_F(LogTest, LongMessagesAreCutAtTheSlotEnd) {
    std::string text(3000, 'x');
    LogMessage("%s", text.c_str());
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], std::string(1023, 'x'));

    LogChannel* render = AddLogChannel(m_log, "render");
    LogChannelPrint(render, kLogMessage, "%s", text.c_str());
    // The prefix "render: " takes 8 of the 1023 characters, leaving 1015 for the message.
    EXPECT_EQ(g_lines[1], "render: " + std::string(1023 - 8, 'x'));
}

TEST(Log, SilentWithoutALog) {
    g_lines.clear();
    LogMessage("nobody hears this");
    Log* log = CreateLog(CaptureSink);
    DestroyLog(log);
    LogMessage("nor this");
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(GetLog(), nullptr);
    EXPECT_EQ(GetDefaultLogChannel(), nullptr);
}
