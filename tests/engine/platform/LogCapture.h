#pragma once
// Keeps every log line while a LogCapture lives.

#include <string>
#include <vector>

#include "engine/platform/Log.h"

// Creates the log with a sink that keeps the lines; destroys it afterwards.
class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        m_log = CreateLog(&LogCapture::Sink);
    }
    ~LogCapture() { DestroyLog(m_log); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Sink(int, const char* text) { Lines().push_back(text); }
    Log* m_log;
};
