/*
 * Fills the GL function table from a fake driver and checks which name ends up in which slot. The
 * fake offers a set of names and returns the address of each name's text as its function pointer;
 * the tests compare these pointers and never call them. The set and the GLEntry table are shared
 * by all tests, so each one refills the set before loading. Loads that should fail fatally run in
 * a child process, because they end it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/platform/os/Log.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"

namespace {

// The order is part of the test: entry i must be the core name of slot i in GLEntry. The array
// bound makes one name too many a compile error.
const char* const kCoreNames[kGLEntryPointCount] = {
    "glVertexAttribPointer",
    "glEnableVertexAttribArray",
    "glDisableVertexAttribArray",
    "glBindBuffer",
    "glGenBuffers",
    "glDeleteBuffers",
    "glBufferData",
    "glCreateShader",
    "glDeleteShader",
    "glCompileShader",
    "glShaderSource",
    "glGetShaderiv",
    "glGetShaderInfoLog",
    "glCreateProgram",
    "glDeleteProgram",
    "glGetProgramiv",
    "glGetProgramInfoLog",
    "glAttachShader",
    "glLinkProgram",
    "glUseProgram",
    "glGetAttribLocation",
    "glGetUniformLocation",
    "glUniform1i",
    "glUniform1f",
    "glUniform2fv",
    "glUniform3fv",
    "glUniform4fv",
    "glUniformMatrix4fv",
    "glBindRenderbuffer",
    "glDeleteRenderbuffers",
    "glGenRenderbuffers",
    "glBindFramebuffer",
    "glDeleteFramebuffers",
    "glGenFramebuffers",
    "glCheckFramebufferStatus",
    "glFramebufferTexture2D",
    "glFramebufferRenderbuffer",
    "glBlitFramebuffer",
    "glRenderbufferStorageMultisample",
    "glMapBuffer",
    "glUnmapBuffer",
};

// The fake driver: names it offers, each at an address of its own.
std::set<std::string>& Offered() {
    static std::set<std::string> names;
    return names;
}

void* FakeLookup(const char* name) {
    auto it = Offered().find(name);
    // Set elements do not move, so a name keeps the same distinct address for as long as it stays
    // in the set.
    return it == Offered().end() ? nullptr : const_cast<void*>(static_cast<const void*>(it->c_str()));
}

void OfferAllCoreNames() {
    // Clearing drops alternative names left by earlier tests. It also invalidates the addresses
    // handed out before, so a load must follow before slots are compared.
    Offered().clear();
    for (const char* name : kCoreNames) Offered().insert(name);
}

void* SlotAt(int index) {
    void* p;
    // Reads the table as a plain run of pointers, which relies on GLEntry holding nothing but
    // pointer-sized slots. With 8-byte pointers, slot 3 starts at byte 24.
    std::memcpy(&p, reinterpret_cast<const char*>(&GLEntry) + index * sizeof(void*), sizeof p);
    return p;
}

std::string FatalText(const char* which) {
    return std::string(
               "Error: OpenGL could not be initialized.\nPlease make sure you have the latest video\ncard drivers. (") +
           which + ")";
}

ChildResult LoadWithout(std::set<std::string> missing) {
    OfferAllCoreNames();
    return RunInChild([missing] {
        // The log goes to stdout so that the parent can search it in the child's output.
        CreateLog(StdoutAndFileSink);
        for (const std::string& name : missing) Offered().erase(name);
        LoadGLEntryPointsFrom(&FakeLookup);
        // Printed only if loading returns, so its absence shows that the fatal error stopped the
        // load.
        std::printf("loaded\n");
    });
}

}  // namespace

TEST(GLEntryPointsTest, CoreNamesFillEverySlotInOrder) {
    OfferAllCoreNames();
    CapturedLog log;
    LoadGLEntryPointsFrom(&FakeLookup);
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
    for (int i = 0; i < kGLEntryPointCount; ++i) {
        EXPECT_EQ(SlotAt(i), FakeLookup(kCoreNames[i])) << kCoreNames[i];
    }
    // The loop goes by position only; this ties the last position to a named field.
    EXPECT_EQ(reinterpret_cast<void*>(GLEntry.UnmapBuffer), FakeLookup("glUnmapBuffer"));
}

TEST(GLEntryPointsTest, FallbackNamesAreUsedSilently) {
    OfferAllCoreNames();
    Offered().erase("glBindBuffer");
    Offered().insert("glBindBufferARB");
    Offered().erase("glDeleteShader");
    Offered().erase("glDeleteProgram");
    // The older shader object extension deletes shaders and programs with one function, so this
    // name must fill two slots.
    Offered().insert("glDeleteObjectARB");
    Offered().erase("glBlitFramebuffer");
    Offered().insert("glBlitFramebufferEXT");
    CapturedLog log;
    LoadGLEntryPointsFrom(&FakeLookup);
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
    EXPECT_EQ(reinterpret_cast<void*>(GLEntry.BindBuffer), FakeLookup("glBindBufferARB"));
    EXPECT_EQ(reinterpret_cast<void*>(GLEntry.DeleteShader), FakeLookup("glDeleteObjectARB"));
    EXPECT_EQ(reinterpret_cast<void*>(GLEntry.DeleteProgram), FakeLookup("glDeleteObjectARB"));
    EXPECT_EQ(reinterpret_cast<void*>(GLEntry.BlitFramebuffer), FakeLookup("glBlitFramebufferEXT"));
}

TEST(GLEntryPointsTest, MissingOptionalFunctionsAreLoggedAndLeftNull) {
    OfferAllCoreNames();
    Offered().erase("glBlitFramebuffer");
    Offered().erase("glMapBuffer");
    CapturedLog log;
    LoadGLEntryPointsFrom(&FakeLookup);
    EXPECT_EQ(CapturedLog::Lines(),
              (std::vector<std::string>{"render: failed to find GL function glBlitFramebuffer / glBlitFramebufferEXT",
                                        "render: failed to find GL function glMapBuffer / glMapBufferARB"}));
    EXPECT_EQ(GLEntry.BlitFramebuffer, nullptr);
    EXPECT_EQ(GLEntry.MapBuffer, nullptr);
    // A missing function does not stop the lookups that come after it.
    EXPECT_NE(GLEntry.UnmapBuffer, nullptr);
}

TEST(GLEntryPointsTest, MissingRequiredFunctionsAreFatalWithTheirGroupNumber) {
    struct Case {
        std::set<std::string> missing;
        const char* which;
    };
    // The number is the position within a group. Counting from glCreateShader as 0, glUseProgram
    // is 12 and glUniformMatrix4fv is 20; the three vertex attribute functions follow as 21 to 23.
    // Buffers count from glBindBuffer, so glBufferData is 3. In the last case both groups lack a
    // function, and the shader group is reported first.
    const Case cases[] = {
        {{"glUseProgram"}, "shader 12"},
        // glVertexAttribPointer loads first, but shader 0 is checked first.
        {{"glVertexAttribPointer", "glCreateShader"}, "shader 0"},
        {{"glDisableVertexAttribArray"}, "shader 23"},
        {{"glBufferData"}, "buffer 3"},
        {{"glGenBuffers", "glUniformMatrix4fv"}, "shader 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        ChildResult r = LoadWithout(c.missing);
        EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
        EXPECT_NE(r.out.find(FatalText(c.which)), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("loaded"), std::string::npos) << "loading must not go on";
        // The set is sorted, so begin() is the alphabetically first name. For the last case that
        // is glGenBuffers, which must be logged although the fatal text names shader 20.
        EXPECT_NE(r.out.find("render: failed to find GL function " + *c.missing.begin() + " / "), std::string::npos)
            << r.out;
    }
}
