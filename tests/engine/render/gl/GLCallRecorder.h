#pragma once
// Records the GL calls the device sends: while a recorder lives, the GL call
// table and the entry points that carry state (programs, uniforms, buffers,
// attributes, framebuffers) are replaced by wrappers that note each call as
// text and pass it on. Made inside a RunWithGL body, after the device.

#include <string>
#include <vector>

class GLCallRecorder {
public:
    GLCallRecorder();
    // Puts the real functions back.
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    // The calls since the last Take, oldest first, and forgets them.
    std::vector<std::string> Take();
    // Calls whose text starts with prefix among those not yet taken.
    int Count(const std::string& prefix) const;
    bool Has(const std::string& text) const;
};

// A call's text as the recorder notes it: the name and each argument in
// decimal, separated by single spaces.
std::string CallText(const char* name, std::initializer_list<long long> args = {});

// The calls joined by "; ", for messages.
std::string JoinCalls(const std::vector<std::string>& calls);
