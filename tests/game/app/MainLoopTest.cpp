// The main loop and the frame it draws, with a recording device and a clock
// that moves only when the test moves it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/RenderTexture.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/FrameTargets.h"
#include "game/app/MainLoop.h"
#include "game/ui/FrameTicks.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GLTestWindow.h"

namespace {
// The clock in microseconds. Only SetUp and a scripted DrawFrame change it.
int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

// Used both for recording and for the expected lists, so the two cannot differ in spelling.
std::string Viewport(int x, int y, int width, int height) {
    return "viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
           std::to_string(height);
}

// Records every call by name; targets are named by the test.
class RecordingCanvas : public FrameCanvas {
public:
    // Keeps a reference, not a copy, so the targets must outlive the canvas.
    explicit RecordingCanvas(const FrameTargets& targets) : m_targets(targets) {}

    // The colour target is remembered because the size queries answer from it; with none bound
    // they give 0 by 0.
    void SetColorTarget(ColorRenderTexture* target) override {
        m_color = target;
        calls.push_back("color " + Name(target));
    }
    void SetDepthTarget(DepthRenderTexture* target) override { calls.push_back("depth " + Name(target)); }
    int GetTargetWidth() override { return m_color != nullptr ? m_color->width : 0; }
    int GetTargetHeight() override { return m_color != nullptr ? m_color->height : 0; }
    void SetViewport(int x, int y, int width, int height) override { calls.push_back(Viewport(x, y, width, height)); }
    void Clear() override { calls.push_back("clear"); }
    void RenderShadows() override { calls.push_back("shadows"); }
    bool WantsDepthOfField() override { return wantsDepthOfField; }
    void RenderScene() override { calls.push_back("scene"); }
    void RenderDepthToAlpha(DepthRenderTexture* depth) override { calls.push_back("depth to alpha " + Name(depth)); }
    void RenderDepthOfField(ColorRenderTexture* color) override { calls.push_back("depth of field " + Name(color)); }
    void RenderOverlay() override { calls.push_back("overlay"); }

    std::vector<std::string> calls;
    bool wantsDepthOfField = false;

private:
    // Null is answered first, so an unset pair in the targets, which is null too, cannot match by
    // accident. Whatever is neither back nor shadow counts as "dof" without a check. Colour and
    // depth of a pair share a name; the recorded call tells them apart.
    std::string Name(const void* target) const {
        if (target == nullptr) return "none";
        if (target == m_targets.backColor || target == m_targets.backDepth) return "back";
        if (target == m_targets.shadowColor || target == m_targets.shadowDepth) return "shadow";
        return "dof";
    }
    const FrameTargets& m_targets;
    ColorRenderTexture* m_color = nullptr;
};

// A window of 2560 x 1080 and the game's letterbox inside it.
class FrameDrawTest : public testing::Test {
protected:
    // Only the back buffer is hooked up here; WithShadows and WithDepthOfField add the other
    // pairs. The textures are members, not made with new, so m_targets is not passed to
    // DestroyFrameTargets.
    FrameDrawTest()
        : m_backColor(2560, 1080, 1, 0, 0, nullptr),
          m_backDepth(2560, 1080, 18, 0, 0, nullptr),
          m_shadowColor(1024, 1024, 1, 0, 0, nullptr),
          m_shadowDepth(1024, 1024, 22, 0, 0, nullptr),
          m_dofColor(2560, 1080, 253, 0, 0, nullptr),
          m_dofDepth(2560, 1080, 22, 0, 0, nullptr) {
        m_targets.backColor = &m_backColor;
        m_targets.backDepth = &m_backDepth;
    }
    void WithShadows() {
        m_targets.shadowColor = &m_shadowColor;
        m_targets.shadowDepth = &m_shadowDepth;
    }
    void WithDepthOfField() {
        m_targets.depthOfFieldColor = &m_dofColor;
        m_targets.depthOfFieldDepth = &m_dofDepth;
    }
    std::vector<std::string> Draw(bool wantsDepthOfField) {
        RecordingCanvas canvas(m_targets);
        canvas.wantsDepthOfField = wantsDepthOfField;
        // The fractions are deliberate: the viewport must arrive cut to whole pixels, 320 and
        // 1080, as in kGame. Rounding 1080.9 would give 1081 and fail.
        DrawGameFrame(canvas, m_targets, {320.5f, 0.0f, 1920.0f, 1080.9f});
        return canvas.calls;
    }

    FrameTargets m_targets;

private:
    ColorRenderTexture m_backColor;
    DepthRenderTexture m_backDepth;
    ColorRenderTexture m_shadowColor;
    DepthRenderTexture m_shadowDepth;
    ColorRenderTexture m_dofColor;
    DepthRenderTexture m_dofDepth;
};

const std::string kWhole = Viewport(0, 0, 2560, 1080);
const std::string kGame = Viewport(320, 0, 1920, 1080);
}  // namespace

// The whole target is cleared before the viewport narrows to the letterbox, so the bars beside the
// game are cleared too. Without shadow targets the shadow pass is left out entirely.
TEST_F(FrameDrawTest, PassesInOrder) {
    std::vector<std::string> plain = {"color back", "depth back", kWhole, "clear", kGame, "scene", "overlay"};
    EXPECT_EQ(Draw(false), plain);
    // Depth-of-field targets serve only a screen that asks for them.
    WithDepthOfField();
    EXPECT_EQ(Draw(false), plain);

    WithShadows();
    // The scene goes into the depth-of-field pair first. Its depth target is unbound ("depth
    // none") before it is read into the alpha channel, as OpenGL leaves reading a texture that is
    // also being drawn to undefined. Then the back buffer is bound and cleared, and the game
    // viewport is set once more before the overlay.
    std::vector<std::string> withDof = {
        "color shadow", "depth shadow", "shadows", "color dof",  "depth dof",          kWhole,
        "clear",        kGame,          "scene",   "depth none", "depth to alpha dof", "color back",
        "depth back",   kWhole,         "clear",   kGame,        "depth of field dof", kGame,
        "overlay"};
    EXPECT_EQ(Draw(true), withDof);
}

// With the depth target missing, the frame is drawn straight to the back buffer even though the
// screen asks for the effect.
TEST_F(FrameDrawTest, HalfTheDepthOfFieldPairIsNone) {
    WithDepthOfField();
    m_targets.depthOfFieldDepth = nullptr;
    EXPECT_EQ(Draw(true),
              (std::vector<std::string>{"color back", "depth back", kWhole, "clear", kGame, "scene", "overlay"}));
}

namespace {
// Scripted frame updates; a drawn frame takes the time the script says.
struct Turn {
    // Above 0 is the number of steps run, 0 means no step was due, and -1 means there is nothing
    // to draw.
    int steps;               // what the frame update returns
    int64_t drawUs = 0;      // time the drawing takes
    bool refused = false;    // the device refuses the frame
    int64_t untilStep = 0;   // until the next step, as the frame update leaves it
    int64_t untilFrame = 0;  // until a frame can be due
};

// Plays one Turn per frame update and logs what the loop does with it. The waiting times and the
// refusal come from the turn last taken, so the loop must update before it asks for them.
class ScriptedLoop : public MainLoopHost {
public:
    explicit ScriptedLoop(std::vector<Turn> turns) : m_turns(std::move(turns)) {}

    bool IsQuitRequested() override { return m_quit; }
    // The update after the last turn asks for the quit.
    int UpdateFrame() override {
        // This last update is not logged, and m_turn keeps the final scripted turn. A loop that
        // still slept or drew after the quit would therefore show extra events.
        if (m_next == m_turns.size()) {
            m_quit = true;
            return -1;
        }
        m_turn = m_turns[m_next++];
        events.push_back("update " + std::to_string(m_turn.steps));
        return m_turn.steps;
    }
    int64_t MicrosecondsUntilNextStep() override { return m_turn.untilStep; }
    int64_t MicrosecondsUntilNextFrame() override { return m_turn.untilFrame; }
    bool BeginFrame() override {
        events.push_back(m_turn.refused ? "refused" : "begin");
        return !m_turn.refused;
    }
    // Moving the clock here is the one way the loop can see that drawing took time.
    void DrawFrame() override {
        events.push_back("draw");
        g_now += m_turn.drawUs;
    }
    void EndFrame() override { events.push_back("end"); }
    // Only logs; the clock stands still, so sleeping does not count towards any later measurement.
    void Sleep(uint32_t microseconds) override { events.push_back("sleep " + std::to_string(microseconds)); }

    std::vector<std::string> events;

private:
    std::vector<Turn> m_turns;
    size_t m_next = 0;
    Turn m_turn;
    bool m_quit = false;
};

class MainLoopTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test starts at the same time, whatever an earlier one added to the clock.
        g_now = 5000000;
        SetFrameTickSource(FakeTicks);
    }
    void TearDown() override { SetFrameTickSource(nullptr); }

    // Returns because the script asks for the quit when its turns run out.
    static std::vector<std::string> Run(std::vector<Turn> turns, bool vsync) {
        ScriptedLoop loop(std::move(turns));
        RunMainLoop(loop, vsync);
        return loop.events;
    }
};
}  // namespace

TEST_F(MainLoopTest, ATurnWithoutAStepIsDrawnOnlyWithoutVSync) {
    // A turn with no step that is 7000 us early, one with nothing to draw and no wait, and one
    // with two steps that takes 500 us to draw.
    std::vector<Turn> turns = {{0, 0, false, 7000}, {-1}, {2, 500}};
    // With VSync nothing waits in a buffer swap: sleep until the step is due.
    EXPECT_EQ(Run(turns, true), (std::vector<std::string>{"update 0", "sleep 7000", "update -1", "update 2", "begin",
                                                          "draw", "end", "sleep 2000"}));
    EXPECT_EQ(Run(turns, false),
              (std::vector<std::string>{"update 0", "begin", "draw", "end", "sleep 2000", "update -1", "update 2",
                                        "begin", "draw", "end", "sleep 2000"}));
}

// A turn with nothing to draw (a loading frame not yet due, a screen change
// carried out, asleep) waits until a frame can be due instead of spinning.
TEST_F(MainLoopTest, ATurnWithNothingToDrawSleepsUntilAFrameCanBeDue) {
    // The wait is taken as it is, down to 1 us. Zero or an overdue frame gives no sleep at all,
    // and a long wait is cut to 16666 us, a 60th of a second.
    struct Case {
        int64_t untilFrame;
        std::vector<std::string> events;
    } cases[] = {
        {5000, {"update -1", "sleep 5000"}},
        {1, {"update -1", "sleep 1"}},
        {0, {"update -1"}},
        {-300, {"update -1"}},
        {900000, {"update -1", "sleep 16666"}},
    };
    for (const Case& c : cases) {
        for (bool vsync : {false, true}) {
            Turn turn{-1};
            // Differs from every untilFrame below, so a loop that waited for the step instead of
            // the frame would log "sleep 16000" and fail.
            turn.untilStep = 16000;
            turn.untilFrame = c.untilFrame;
            EXPECT_EQ(Run({turn}, vsync), c.events) << c.untilFrame << " us, vsync " << vsync;
        }
    }
}

TEST_F(MainLoopTest, TheSleepAfterAFrameShortensWithItsDrawingTime) {
    // The sleep is 2000 us less the drawing time in whole milliseconds, and at least 10 us. 1900
    // us counts as 1 ms and leaves 1000; 500 and 999 count as 0 and leave 2000; 3000 would go
    // below zero and gives 10. The fourth turn takes a whole day, more than 32 bits of
    // microseconds hold, and must still give 10. A refused frame is neither drawn nor ended, and
    // no sleep follows it.
    std::vector<std::string> events =
        Run({{1, 1900}, {1, 500}, {1, 3000}, {3, 86400000000}, {1, 0, true}, {1, 999}}, true);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "update 1", "begin",    "draw",       "end",      "sleep 1000", "update 1",  "begin",
                          "draw",     "end",      "sleep 2000", "update 1", "begin",      "draw",      "end",
                          "sleep 10", "update 3", "begin",      "draw",     "end",        "sleep 10",  "update 1",
                          "refused",  "update 1", "begin",      "draw",     "end",        "sleep 2000"}));
}

TEST_F(MainLoopTest, AnOverdueStepIsNotSleptFor) {
    // With VSync a turn without a step sleeps between 10 and 16666 us: 40000 us overdue gives the
    // lower bound, 900000 us ahead the upper one.
    EXPECT_EQ(Run({{0, 0, false, -40000}, {0, 0, false, 900000}}, true),
              (std::vector<std::string>{"update 0", "sleep 10", "update 0", "sleep 16666"}));
}

namespace {
// Made with new and owned by the FrameTargets that receives it, until DestroyFrameTargets.
ColorRenderTexture* MakeColor(int width, int height, int format, int level) {
    return new ColorRenderTexture(width, height, format, level, 0, nullptr);
}
ColorRenderTexture* MakeDefaultColor(int width, int height) { return MakeColor(width, height, 1, 0); }
// Plays a colour target that cannot be made; NoDepth does the same for depth.
ColorRenderTexture* NoColor(int, int) { return nullptr; }
DepthRenderTexture* MakeDepth(int width, int height, int format, int level) {
    return new DepthRenderTexture(width, height, format, level, 0, nullptr);
}
DepthRenderTexture* MakeDefaultDepth(int width, int height) { return MakeDepth(width, height, 22, 0); }
DepthRenderTexture* NoDepth(int, int) { return nullptr; }

// Makes bare texture objects with no window or device, so the tests can look at sizes and formats
// alone. The last test leaves the factory as constructed instead.
RenderTargetFactory RecordFactory() {
    RenderTargetFactory factory;
    factory.createColor = MakeColor;
    factory.createDefaultColor = MakeDefaultColor;
    factory.createDepth = MakeDepth;
    factory.createDefaultDepth = MakeDefaultDepth;
    return factory;
}
}  // namespace

// Shadows need both targets: when the depth target fails, the colour target already made must be
// given up as well, and exactly one line is logged.
TEST(FrameTargets, ShadowsAreSwitchedOffWhenATargetCannotBeMade) {
    struct Case {
        ColorRenderTexture* (*color)(int, int);
        DepthRenderTexture* (*depth)(int, int);
        const char* line;  // null: both made
    } cases[] = {
        {MakeDefaultColor, MakeDefaultDepth, nullptr},
        {NoColor, MakeDefaultDepth, "failed to create shadow color target; disabling shadows"},
        {MakeDefaultColor, NoDepth, "failed to create shadow depth target; disabling shadows"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the line of one case does not count in the next.
        CapturedLog log;
        RenderTargetFactory factory = RecordFactory();
        factory.createDefaultColor = c.color;
        factory.createDefaultDepth = c.depth;
        FrameTargets targets;
        CreateShadowTargets(targets, factory);
        if (c.line == nullptr) {
            ASSERT_NE(targets.shadowColor, nullptr);
            ASSERT_NE(targets.shadowDepth, nullptr);
            EXPECT_EQ(targets.shadowColor->width, 1024);
            EXPECT_EQ(targets.shadowDepth->height, 1024);
            EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
        } else {
            EXPECT_EQ(targets.shadowColor, nullptr) << c.line;
            EXPECT_EQ(targets.shadowDepth, nullptr) << c.line;
            EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{c.line});
        }
        // Also called when both pointers are null, which it has to accept.
        DestroyFrameTargets(targets);
    }
}

// These follow the size passed in, here an uneven 1777 x 1000, while the shadow targets have a
// fixed 1024.
TEST(FrameTargets, DepthOfFieldTargetsOfTheBackBuffersSize) {
    FrameTargets targets;
    CreateDepthOfFieldTargets(targets, 1777, 1000, RecordFactory());
    ASSERT_NE(targets.depthOfFieldColor, nullptr);
    ASSERT_NE(targets.depthOfFieldDepth, nullptr);
    EXPECT_EQ(targets.depthOfFieldColor->width, 1777);
    EXPECT_EQ(targets.depthOfFieldColor->format, 253) << "8-bit colour with the sRGB bit";
    EXPECT_EQ(targets.depthOfFieldDepth->height, 1000);
    EXPECT_EQ(targets.depthOfFieldDepth->format, 22) << "float depth";
    DestroyFrameTargets(targets);
    // The pointers are cleared as well as the targets destroyed, so none is left dangling.
    EXPECT_EQ(targets.depthOfFieldColor, nullptr);
}

TEST(FrameTargets, TheRenderDeviceMakesEachOfThem) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        FrameTargets targets;
        RenderTargetFactory factory;
        CreateShadowTargets(targets, factory);
        CreateDepthOfFieldTargets(targets, kGLTestWindowSize, kGLTestWindowSize, factory);
        GL_CHECK(targets.shadowColor != nullptr && targets.shadowDepth != nullptr);
        GL_CHECK(targets.depthOfFieldColor != nullptr && targets.depthOfFieldDepth != nullptr);
        // Sizes are read only behind a null test, so a target that was not made is reported by the
        // checks above instead of being dereferenced.
        if (targets.shadowDepth != nullptr) GL_CHECK_EQ(targets.shadowDepth->width, 1024);
        if (targets.depthOfFieldColor != nullptr) GL_CHECK_EQ(targets.depthOfFieldColor->width, kGLTestWindowSize);
        DestroyFrameTargets(targets);
    }));
}
