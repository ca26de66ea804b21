#pragma once
// The log: a ring of the eight most recent messages and one output function.
//
// Every message is formatted into a 1024-byte ring slot (cut silently at its
// end), prefixed with "name: " for a named channel, and handed to the sink.
// Before CreateLog and after DestroyLog, LogMessage prints nothing. Main
// thread only.

#include <cstdarg>
#include <cstdio>

#include "engine/core/DynArray.h"

// Levels handed to the sink.
enum LogLevel {
    kLogFatal = 0,
    kLogLevel1 = 1,
    kLogLevel2 = 2,
    kLogMessage = 3,
    kLogAssertion = 4,
};

struct LogChannel {
    char name[32];  // cut to 31 characters
    int nameLength;
};

using LogSink = void (*)(int level, const char* text);

constexpr int kLogRingSlots = 8;
constexpr int kLogSlotSize = 1024;

struct Log {
    DynArray<LogChannel*> channels;  // owned; [0] is the default channel (empty name)
    char* ring;                      // kLogRingSlots * kLogSlotSize bytes
    int ringIndex;                   // slot the next message goes into
    LogSink sink;
};

// Everyday message on the default channel at level 3.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogChannelVPrint(LogChannel* channel, int level, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
void LogChannelPrint(LogChannel* channel, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogChannelPrint1(LogChannel* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogChannelPrint2(LogChannel* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogChannelPrint3(LogChannel* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogChannelPrint4(LogChannel* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The ring slot written last.
const char* GetLastLogMessage();
// Copies the newest messages that fit, oldest first, each followed by '\n';
// the newest is cut to what is left.
void GetRecentLogText(char* buffer, int size);

LogChannel* AddLogChannel(Log* log, const char* name);
LogChannel* FindLogChannel(Log* log, const char* name);

Log* CreateLog(LogSink sink);
void DestroyLog(Log* log);
// The log and its default channel, or null outside CreateLog..DestroyLog.
Log* GetLog();
LogChannel* GetDefaultLogChannel();

// Writes the line to standard output and, when open, to the log file (flushed).
void StdoutAndFileSink(int level, const char* text);

// The log file the standard sink writes to; null for standard output only.
void SetLogFile(FILE* file);
FILE* GetLogFile();
// Closes and forgets the log file.
void CloseLogFile();
// File descriptor of the log file for async-signal-safe writes, or -1.
int GetLogFileDescriptor();

// Flushes the log file, standard output and standard error.
void FlushLogs();
