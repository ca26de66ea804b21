/*
 * Gathers log lines in one static list shared by all instances, because the static Sink has no
 * object to write to. A new object empties the list, and the lines stay readable after it is
 * destroyed.
 */
#pragma once
// Collects the log lines written while the object lives.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/os/Log.h"

class CapturedLog {
public:
    CapturedLog() {
        // Emptied before the log exists, so a line written during its creation is kept.
        Lines().clear();
        m_log = CreateLog(&Sink);
    }
    ~CapturedLog() { DestroyLog(m_log); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static int Count(const std::string& line) {
        // Counts lines equal to the whole text, not lines that merely contain it.
        return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
    }
    // Every line, one per row, for failure messages.
    static std::string Text() {
        std::string text;
        for (const std::string& line : Lines()) text += line + "\n";
        return text;
    }

private:
    static void Sink(int, const char* text) { Lines().push_back(text); }
    Log* m_log;
};
