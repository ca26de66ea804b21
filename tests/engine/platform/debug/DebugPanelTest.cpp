// The debug panel manager: registration and lookup, the order of activation
// calls, the per-frame calls to every panel and to the active one, and
// drawing with and without a render scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/debug/DebugPanel.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/RenderDisplay.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Writes "<name>.<call>" words into a shared log.
class RecordingPanel : public DebugPanel {
public:
    // Keeps both pointers without copying what they point to. The name and the log must outlive
    // the panel, because even the destructor writes to the log.
    RecordingPanel(int32_t panelId, const char* panelName, std::string* out)
        : DebugPanel(panelId), m_name(panelName), m_log(out) {}
    ~RecordingPanel() override { Note("deleted"); }
    void BeginFrame() override { Note("begin"); }
    void EndFrame() override { Note("end"); }
    // Compares exactly, so the dt given to UpdateDebugPanels has to arrive unchanged; anything
    // else is logged as "update?" and fails the comparison of the log.
    void Update(float dt) override { Note(dt == 1.0f / 60 ? "update" : "update?"); }
    void Poll() override { Note("poll"); }
    void Draw() override {
        Note(CurrentRenderScene != nullptr ? "draw" : "draw-without-scene");
        // Copied because a scratch scene is already gone by the time the test looks at its
        // projection.
        if (CurrentRenderScene != nullptr) drawnProjection = CurrentRenderScene->projection;
    }
    void Activate() override { Note("activate"); }
    void Deactivate() override { Note("deactivate"); }

    Projection drawnProjection;

private:
    void Note(const char* call) { *m_log += std::string(m_name) + "." + call + " "; }
    const char* m_name;
    std::string* m_log;
};

class DebugPanelTest : public testing::Test {
protected:
    void SetUp() override { InitDebugPanels(); }
    // Deletes the registered panels while m_log still exists, as their destructors write to it.
    void TearDown() override { ShutdownDebugPanels(); }
    std::string m_log;
};

}  // namespace

TEST_F(DebugPanelTest, RegisteredPanelsAreFoundByIndexAndId) {
    auto* a = new RecordingPanel(3, "a", &m_log);
    auto* b = new RecordingPanel(4, "b", &m_log);
    auto* c = new RecordingPanel(3, "c", &m_log);
    AddDebugPanel(a);
    AddDebugPanel(b);
    AddDebugPanel(c);
    // Lives on the stack and is not added, so shutdown does not try to delete it.
    RecordingPanel stranger(9, "x", &m_log);

    EXPECT_EQ(GetDebugPanelCount(), 3);
    EXPECT_EQ(GetDebugPanel(1), b);
    EXPECT_EQ(GetDebugPanelIndex(c), 2);
    // 0 is also the index of a, so the result alone does not tell whether a panel is registered.
    EXPECT_EQ(GetDebugPanelIndex(&stranger), 0) << "an unregistered panel reads as index 0";
    EXPECT_EQ(FindDebugPanel(3), a) << "the first registered of a repeated id";
    EXPECT_EQ(FindDebugPanel(4), b);
    EXPECT_EQ(FindDebugPanel(7), nullptr);
    EXPECT_EQ(GetActiveDebugPanel(), nullptr);
}

TEST_F(DebugPanelTest, ActivationDeactivatesTheOldPanelFirst) {
    auto* a = new RecordingPanel(1, "a", &m_log);
    auto* b = new RecordingPanel(2, "b", &m_log);
    AddDebugPanel(a);
    AddDebugPanel(b);
    struct Step {
        DebugPanel* panel;
        const char* calls;
    };
    // The steps build on each other: each starts with the panel the previous one left active.
    // Going from a to b must log the deactivation first, and repeating a panel or null must log
    // nothing.
    const Step steps[] = {
        {a, "a.activate "},
        {a, ""},  // already active
        {b, "a.deactivate b.activate "},
        {nullptr, "b.deactivate "},
        {nullptr, ""},
    };
    for (const Step& step : steps) {
        m_log.clear();
        SetActiveDebugPanel(step.panel);
        EXPECT_EQ(m_log, step.calls);
        EXPECT_EQ(GetActiveDebugPanel(), step.panel);
    }
}

TEST_F(DebugPanelTest, FrameCallsReachEveryPanelAndPollOnlyTheActiveOne) {
    // The list owns the panels added to it, so a panel can be created in place and needs no
    // pointer kept here.
    AddDebugPanel(new RecordingPanel(1, "a", &m_log));
    auto* b = new RecordingPanel(2, "b", &m_log);
    AddDebugPanel(b);

    PollActiveDebugPanel();
    DrawActiveDebugPanel();  // no active panel: no scene is needed, none made
    EXPECT_EQ(m_log, "");
    EXPECT_EQ(CurrentRenderScene, nullptr);

    BeginDebugPanelsFrame();
    UpdateDebugPanels(1.0f / 60);
    EndDebugPanelsFrame();
    // Each call goes through the panels in the order they were added, and one phase finishes for
    // both before the next begins.
    EXPECT_EQ(m_log, "a.begin b.begin a.update b.update a.end b.end ");

    SetActiveDebugPanel(b);
    // Drops the "b.activate " that the line above logged, leaving only what polling writes.
    m_log.clear();
    PollActiveDebugPanel();
    EXPECT_EQ(m_log, "b.poll ");
}

TEST_F(DebugPanelTest, ShutdownDeletesThePanelsWithoutDeactivating) {
    auto* a = new RecordingPanel(1, "a", &m_log);
    AddDebugPanel(a);
    AddDebugPanel(new RecordingPanel(2, "b", &m_log));
    SetActiveDebugPanel(a);
    m_log.clear();
    ShutdownDebugPanels();
    // a was active, yet no "a.deactivate" appears before its deletion. The panels are deleted in
    // the order they were added.
    EXPECT_EQ(m_log, "a.deleted b.deleted ");
    EXPECT_EQ(GetDebugPanelCount(), 0);
    EXPECT_EQ(GetActiveDebugPanel(), nullptr);
    // TearDown shuts the panels down once more, so the list is set up again to keep the calls
    // paired.
    InitDebugPanels();
}

class DebugPanelDrawTest : public DemoDataTest {};

// Outside a scene the panel gets one of its own over the display's pixels;
// inside one it draws there; without an active panel no scene is made.
TEST_F(DebugPanelDrawTest, ActivePanelDrawsInTheCurrentOrAScratchScene) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        InitDebugPanels();
        std::string calls;
        auto* panel = new RecordingPanel(5, "p", &calls);
        AddDebugPanel(panel);

        RenderBeginFrame();
        DrawActiveDebugPanel();
        GL_CHECK_EQ(CurrentRenderStats->scenes, 0);

        SetActiveDebugPanel(panel);
        // Removes the logged activation, so the next check sees the draw alone.
        calls.clear();
        DrawActiveDebugPanel();
        GL_CHECK(calls == "p.draw ");
        // The scratch scene has ended and is no longer current, but it still counts as one scene
        // in the frame's statistics.
        GL_CHECK(CurrentRenderScene == nullptr);
        GL_CHECK_EQ(CurrentRenderStats->scenes, 1);
        const RenderDisplay* display = CurrentGLRenderDevice()->GetDisplay();
        // The projection spans the display with y = 0 at the top. The near value of -1 also sets
        // it apart from the outer scene below, which uses 0.
        GL_CHECK_EQ(panel->drawnProjection.right, display->width);
        GL_CHECK_EQ(panel->drawnProjection.bottom, display->height);
        GL_CHECK_EQ(panel->drawnProjection.top, 0);
        GL_CHECK_EQ(panel->drawnProjection.zNear, -1);

        RenderScene outer;
        outer.projection.SetOrthographic(0, 1280, 0, 720, 0, 1);
        outer.Begin(Matrix4::Identity);
        DrawActiveDebugPanel();
        GL_CHECK(CurrentRenderScene == &outer);
        // 1280 is the outer scene's width, which shows that the panel saw that scene's projection.
        GL_CHECK_EQ(panel->drawnProjection.right, 1280);
        outer.End();
        // One scratch scene and the outer one make 2. A further scratch scene made inside the
        // outer one would give 3.
        GL_CHECK_EQ(CurrentRenderStats->scenes, 2);
        RenderEndFrame();

        // Runs before calls goes out of scope, since the panel's destructor still writes to it.
        ShutdownDebugPanels();
        StopRenderer();
    }));
}
