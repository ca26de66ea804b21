/*
 * Checks the parts of capability detection that work on plain values and so need no window or GL
 * context: finding a name in an extension list, decoding a GLSL version, wrapping the extension
 * list for the log, and choosing a multisample level. Most tests run a table of inputs with their
 * expected results. Log output is read back through a CapturedLog that lives for the case or test
 * concerned.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/gl/GLCapabilities.h"
#include "engine/render/gl/GLMultisample.h"
#include "tests/support/CapturedLog.h"

namespace {

// Splits at any run of white space, so doubled and trailing spaces yield no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

TEST(GLExtensionTest, NamesMatchOnlyAsWholeWords) {
    struct Case {
        const char* list;
        const char* name;
        bool found;
    };
    // Several rows hide the name inside a longer word, at its start or its end. In "GL_AGL_A GL_A"
    // the first two hits are partial, so the search has to go on to the third. An empty name, a
    // name with a space in it and a null list are never found.
    const Case cases[] = {
        {"GL_ARB_shadow_ambient GL_ARB_shadow", "GL_ARB_shadow", true},
        {"GL_ARB_shadow_ambient GL_EXT_x", "GL_ARB_shadow", false},
        {"GL_ARB_shader_objects_extra GL_EXT_x", "GL_ARB_shader_objects", false},
        {"GL_ARB_shader_objects", "GL_ARB_shader_objects", true},
        {"GL_A GL_B GL_C", "GL_A", true},
        {"GL_A GL_B GL_C", "GL_B", true},
        {"GL_A GL_B GL_C ", "GL_C", true},
        {"XGL_A GL_B", "GL_A", false},
        {"GL_AB GL_B", "GL_A", false},
        {"GL_AGL_A GL_A", "GL_A", true},
        {"GL_A GL_B", "", false},
        {"GL_A GL_B", "GL_A GL_B", false},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsExtensionInList(c.list, c.name), c.found)
            << "\"" << c.name << "\" in \"" << (c.list ? c.list : "(null)") << "\"";
    }
}

// The version may stand at the front or after other words. Text without a major.minor pair gives 0
// and 0 and is logged, while empty or null text gives the same without a log line.
TEST(GLExtensionTest, GLSLVersionsDecodeByTheirForms) {
    struct Case {
        const char* text;
        int major;
        int minor;
        bool logged;
    };
    const Case cases[] = {
        {"1.20", 1, 20, false},
        {"1.30 NVIDIA via Cg compiler", 1, 30, false},
        {"OpenGL ES GLSL ES 1.00", 1, 0, false},
        {"4.60", 4, 60, false},
        {"", 0, 0, false},
        {nullptr, 0, 0, false},
        {"unknown", 0, 0, true},
        {"2", 0, 0, true},
        {"%s%n", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        CapturedLog log;
        // Starting at -1 shows that the decoder writes both values even when it fails.
        int major = -1;
        int minor = -1;
        DecodeGLSLVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        if (c.logged) {
            // For "%s%n" the line must hold those characters as they are, which proves the text is
            // not used as a format.
            EXPECT_EQ(CapturedLog::Lines(),
                      std::vector<std::string>{std::string("gl: failed to decode GLSL version ") + c.text});
        } else {
            EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
        }
    }
}

TEST(GLExtensionTest, ExtensionListIsLoggedInLinesOfAtMost79) {
    // Words of many lengths, one that ends a line at exactly 79, one longer
    // than a line, doubled and trailing spaces, and text that looks like a format.
    std::string list;
    // Word lengths run from 7 to 29 and start over, so lines break at many different widths.
    for (int i = 0; i < 40; ++i) list += "GL_EXT_" + std::string(static_cast<size_t>(i % 23), 'x') + " ";
    list += std::string(79, 'a') + " " + std::string(90, 'b') + "  GL_%s%n%d   GL_last ";
    CapturedLog log;
    LogGLExtensions(list.c_str());
    const std::vector<std::string>& lines = CapturedLog::Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "render: supported GL extensions:");

    std::vector<std::string> logged;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::vector<std::string> words = Words(line);
        ASSERT_FALSE(words.empty()) << "empty line " << i;
        // Only a line made of a single word may go past 79.
        if (words.size() > 1 || line.size() <= 79) {
            EXPECT_LE(line.size(), 79u) << line;
        }
        EXPECT_NE(line.back(), ' ') << line;
        EXPECT_NE(line.front(), ' ') << line;
        if (i + 1 < lines.size()) {
            std::string next = Words(lines[i + 1]).front();
            // Lines must be filled greedily: this one, a space and the next line's first word
            // together have to exceed 79.
            EXPECT_GT(line.size() + 1 + next.size(), 79u) << "\"" << next << "\" would still fit after: " << line;
        }
        logged.insert(logged.end(), words.begin(), words.end());
    }
    EXPECT_EQ(logged, Words(list)) << "every word once, in order";
    EXPECT_EQ(CapturedLog::Count(std::string(79, 'a')), 1) << "a word of 79 fills its own line";
    EXPECT_EQ(CapturedLog::Count(std::string(90, 'b')), 1) << "a longer word goes out whole";
    // The 90-letter word before it cannot share a line, so the last two words stand alone, with
    // their three spaces reduced to one.
    EXPECT_EQ(lines.back(), "GL_%s%n%d GL_last");
}

TEST(GLMultisampleTest, LevelsSamplesSupportAndClamping) {
    for (int level = -1; level <= 4; ++level) {
        // Levels 1, 2 and 3 stand for 2, 4 and 8 samples. The loop goes one past each end to cover
        // invalid levels, which give 0 samples.
        EXPECT_EQ(IsValidMultisampleLevel(level), level >= 1 && level <= 3) << level;
        EXPECT_EQ(GetMultisampleSamples(level), level == 1 ? 2 : level == 2 ? 4 : level == 3 ? 8 : 0) << level;
    }

    struct Case {
        bool msaa;
        int maxSamples;
        int clamped[6];  // levels -1, 0, 1, 2, 3, 4
    };
    // Clamping level 3 gives 2 with a maximum of 4 and 1 with a maximum of 2, but 0 with a maximum
    // of 6. A level outside 0 to 3 becomes 0, as does each level without multisampling.
    const Case cases[] = {
        {false, 8, {0, 0, 0, 0, 0, 0}}, {true, 8, {0, 0, 1, 2, 3, 0}}, {true, 6, {0, 0, 1, 2, 0, 0}},
        {true, 4, {0, 0, 1, 2, 2, 0}},  {true, 2, {0, 0, 1, 1, 1, 0}}, {true, 1, {0, 0, 0, 0, 0, 0}},
        {true, 16, {0, 0, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        GLCapabilities caps;
        caps.flags = c.msaa ? kGLCapMultisample : 0;
        caps.maxSamples = c.maxSamples;
        for (int level = -1; level <= 4; ++level) {
            SCOPED_TRACE(testing::Message() << "msaa " << c.msaa << ", max " << c.maxSamples << ", level " << level);
            // Level 0 means no multisampling and is supported even without the capability.
            bool supported =
                level == 0 || (c.msaa && level >= 1 && level <= 3 && c.maxSamples >= GetMultisampleSamples(level));
            EXPECT_EQ(IsMultisampleLevelSupported(caps, level), supported);
            // The table starts at level -1, hence the shift by one.
            EXPECT_EQ(ClampMultisampleLevel(caps, level), c.clamped[level + 1]);
        }
    }
}
