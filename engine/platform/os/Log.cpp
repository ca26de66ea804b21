/*
 * Formats each message into the next slot of a fixed ring and hands the finished text to the log's
 * sink, if it has one. The printing functions all end in LogChannelVPrint, which writes to the
 * current log that CreateLog sets and DestroyLog clears; without one, messages are dropped. The
 * ring lets GetLastLogMessage and GetRecentLogText read messages back. StdoutAndFileSink is a sink
 * that also writes to the file given to SetLogFile.
 */
#include "engine/platform/os/Log.h"

#include <atomic>
#include <cstring>

#include "engine/platform/os/Memory.h"

namespace {
Log* g_log = nullptr;
LogChannel* g_defaultChannel = nullptr;
FILE* g_logFile = nullptr;
// Read by the fatal-signal handler on whatever thread faulted.
std::atomic<int> g_logFileDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads this");

void PrintOnLevel(LogChannel* channel, int level, const char* format, va_list args) {
    LogChannelVPrint(channel, level, format, args);
}
}  // namespace

Log* GetLog() { return g_log; }
LogChannel* GetDefaultLogChannel() { return g_defaultChannel; }

void LogChannelVPrint(LogChannel* channel, int level, const char* format, va_list args) {
    if (g_log == nullptr || channel == nullptr) return;
    char* slot = g_log->ring + g_log->ringIndex * kLogSlotSize;
    // ringIndex names the slot to overwrite next. It moves on before the sink runs, so the sink
    // already sees this message as the newest.
    g_log->ringIndex = (g_log->ringIndex + 1) % kLogRingSlots;

    int offset = 0;
    if (channel->nameLength > 0) {
        // The prefix is cut to leave room for ": " and the terminator.
        int nameLength = channel->nameLength;
        // A name cut here puts offset at kLogSlotSize - 1, which leaves vsnprintf one byte for the
        // terminator.
        if (nameLength > kLogSlotSize - 3) nameLength = kLogSlotSize - 3;
        std::memcpy(slot, channel->name, static_cast<std::size_t>(nameLength));
        slot[nameLength] = ':';
        slot[nameLength + 1] = ' ';
        offset = nameLength + 2;
    }
    std::vsnprintf(slot + offset, static_cast<std::size_t>(kLogSlotSize - offset), format, args);
    slot[kLogSlotSize - 1] = '\0';
    if (g_log->sink != nullptr) g_log->sink(level, slot);
}

void LogChannelPrint(LogChannel* channel, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogChannelVPrint(channel, level, format, args);
    va_end(args);
}

#define DEFINE_LEVEL_PRINTER(name, level)                     \
    void name(LogChannel* channel, const char* format, ...) { \
        va_list args;                                         \
        va_start(args, format);                               \
        PrintOnLevel(channel, level, format, args);           \
        va_end(args);                                         \
    }
DEFINE_LEVEL_PRINTER(LogChannelPrint1, kLogLevel1)
DEFINE_LEVEL_PRINTER(LogChannelPrint2, kLogLevel2)
DEFINE_LEVEL_PRINTER(LogChannelPrint3, kLogMessage)
DEFINE_LEVEL_PRINTER(LogChannelPrint4, kLogAssertion)
#undef DEFINE_LEVEL_PRINTER

void LogMessage(const char* format, ...) {
    if (g_defaultChannel == nullptr) return;
    va_list args;
    va_start(args, format);
    LogChannelVPrint(g_defaultChannel, kLogMessage, format, args);
    va_end(args);
}

const char* GetLastLogMessage() {
    if (g_log == nullptr) return "";
    // Adding kLogRingSlots - 1 steps back one slot without going negative: index 0 gives the last
    // slot. The pointer leads into the ring, so copy the text before logging more or destroying
    // the log.
    return g_log->ring + ((g_log->ringIndex + kLogRingSlots - 1) % kLogRingSlots) * kLogSlotSize;
}

void GetRecentLogText(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    buffer[0] = '\0';
    if (g_log == nullptr) return;
    auto slotAt = [](int age) {  // age 0 is the newest message
        int index = (g_log->ringIndex + kLogRingSlots - 1 - age) % kLogRingSlots;
        return g_log->ring + index * kLogSlotSize;
    };
    // Each message costs its length plus one byte, for a line break or the final terminator. With
    // lengths 3, 4 and 5, newest last, and size 11, the total goes 6, 11, then 15 is too much, so
    // two messages are written.
    int total = static_cast<int>(std::strlen(slotAt(0))) + 1;
    int older = 0;
    // The limit keeps age below kLogRingSlots, so the index in slotAt cannot become negative.
    while (older < kLogRingSlots - 1) {
        int length = static_cast<int>(std::strlen(slotAt(older + 1))) + 1;
        if (total + length > size) break;
        total += length;
        ++older;
    }
    int written = 0;
    for (int age = older; age >= 1; --age) {
        const char* text = slotAt(age);
        std::size_t length = std::strlen(text);
        std::memcpy(buffer + written, text, length);
        written += static_cast<int>(length);
        buffer[written++] = '\n';
    }
    const char* newest = slotAt(0);
    // Only a newest message that does not fit by itself is cut: "hello" in 4 bytes becomes "hel".
    int room = size - written - 1;
    int length = static_cast<int>(std::strlen(newest));
    if (length > room) length = room;
    if (length > 0) std::memcpy(buffer + written, newest, static_cast<std::size_t>(length));
    buffer[written + (length > 0 ? length : 0)] = '\0';
}

LogChannel* AddLogChannel(Log* log, const char* name) {
    auto* channel = new LogChannel;
    std::strncpy(channel->name, name, sizeof channel->name - 1);
    channel->name[sizeof channel->name - 1] = '\0';
    channel->nameLength = static_cast<int>(std::strlen(channel->name));
    // The log owns the channel from here on; DestroyLog deletes it, and pointers to it end there.
    log->channels.Append(channel);
    return channel;
}

LogChannel* FindLogChannel(Log* log, const char* name) {
    for (LogChannel* channel : log->channels)
        if (std::strcmp(channel->name, name) == 0) return channel;
    return nullptr;
}

Log* CreateLog(LogSink sink) {
    auto* log = new Log;
    log->ring = static_cast<char*>(MemAlloc(kLogRingSlots * kLogSlotSize));
    std::memset(log->ring, 0, kLogRingSlots * kLogSlotSize);
    log->ringIndex = 0;
    log->sink = sink;
    // The empty name gives nameLength 0, so messages on the default channel carry no prefix.
    g_defaultChannel = AddLogChannel(log, "");
    g_log = log;
    return log;
}

void DestroyLog(Log* log) {
    if (log == nullptr) return;
    for (LogChannel* channel : log->channels) delete channel;
    log->channels.Clear();
    MemFree(log->ring);
    log->ring = nullptr;
    if (g_log == log) {
        g_log = nullptr;
        g_defaultChannel = nullptr;
    }
    delete log;
}

void StdoutAndFileSink(int, const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    if (g_logFile != nullptr) {
        std::fputs(text, g_logFile);
        std::fputc('\n', g_logFile);
        // Flushed after each message, so the file keeps its lines if the process dies; stdout
        // waits for FlushLogs.
        std::fflush(g_logFile);
    }
}

void SetLogFile(FILE* file) {
    g_logFile = file;
    // The signal handler gets a bare descriptor because stdio calls are not async-signal-safe.
    g_logFileDescriptor.store(file != nullptr ? fileno(file) : -1);
}

FILE* GetLogFile() { return g_logFile; }

void CloseLogFile() {
    if (g_logFile == nullptr) return;
    // Withdrawn before the close: the system may give the same number to the next file opened, and
    // the handler would then write into that.
    g_logFileDescriptor.store(-1);
    // Standard error stands in for a log file that could not be used.
    if (g_logFile != stderr) std::fclose(g_logFile);
    g_logFile = nullptr;
}

int GetLogFileDescriptor() { return g_logFileDescriptor.load(); }

void FlushLogs() {
    // FatalQuit leaves through _exit, which does not flush stdio buffers, so it depends on this
    // call.
    if (g_logFile != nullptr) std::fflush(g_logFile);
    std::fflush(stdout);
    std::fflush(stderr);
}
