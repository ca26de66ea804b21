// The in-game screen's drawing over stand-in services that record every
// call: the shadow pass, each active player's three passes in its viewport,
// the boss in the first active player's view only, shadows received only
// with a shadow map outside the retro worlds, the popups per viewport and the
// overlay's pieces by the number of players and the screen's state.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/RenderLight.h"
#include "engine/render/TextureHandle.h"
#include "game/ui/GameDrawServices.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/PauseMenuServices.h"
#include "game/ui/ScreenFade.h"

namespace {

using Calls = std::vector<std::string>;

// The %g format keeps six significant digits and drops trailing zeros, so 16/9 becomes 1.77778 and
// 36.0f becomes 36. Expected texts that are computed, such as the aspects, go through this same
// function, so both sides of a comparison are rounded alike.
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A directional shadow light that can be given a shadow map, as a shadow
// pass leaves one.
class TestLight : public DirectionalLight {
public:
    explicit TestLight(const Vector4& direction) : DirectionalLight(direction) {}
    // Releasing first lets the light take a map twice without leaking the earlier one. The handle
    // wraps a null texture, but the light then holds a map object, which is the difference the
    // shadow test needs between a light before its first pass and one after it.
    void GiveShadowMap() {
        ReleaseShadowMap();
        m_shadowMap = new TextureHandle(nullptr);
    }
};

// Both service interfaces are implemented by one object so that their calls land in one list and
// their order relative to each other can be compared. Plain queries such as GetLevel or GetCamera
// leave no note, so the exact lists in the tests hold drawing and state-changing calls only.
class RecordingDraw : public GameScreenServices, public GameDrawServices {
public:
    Calls calls;

    int world = 0;
    int level = 3;
    bool active[4] = {true, false, false, false};
    GameViewport views[4] = {};
    // The fractions are deliberate: the overlay's viewport is expected as 10 20 1260 709, so 10.6
    // and 1260.8 are cut down, not rounded to the nearest integer.
    GameViewport game = {10.6f, 20.4f, 1260.8f, 709.2f};
    float playerX[4] = {0, 0, 0, 0};
    // A negative countdown means that no race countdown runs; zero already counts as a running
    // one.
    float countdown = -1.0f;
    RenderLight* light = nullptr;
    bool boss = false;
    bool playerFinished = false;

    // The calls from the first of that name on, up to the next of `until`.
    Calls From(const std::string& first, const std::string& until = "") const {
        // Both arguments are matched as prefixes, so "Quad 148" finds a call whatever its
        // remaining numbers are. The call that starts the range is not tested against `until`, and
        // the call that ends it is left out. With an empty `until` the range runs to the end of
        // the list, and with no match for `first` the result is empty.
        Calls out;
        bool on = false;
        for (const std::string& call : calls) {
            if (!on && call.compare(0, first.size(), first) == 0)
                on = true;
            else if (on && !until.empty() && call.compare(0, until.size(), until) == 0)
                break;
            if (on) out.push_back(call);
        }
        return out;
    }
    // Unlike From, this compares the whole text: counting "Boss" would not count a longer call
    // that merely begins with it.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // GameScreenServices
    int GetWorld() override { return world; }
    int GetLevel() override { return level; }
    bool IsPlayerFinished() override { return playerFinished; }
    void DrawRetroMenu() override { Note("RetroMenu"); }

    // GameDrawServices
    bool IsPlayerActive(int player) override { return active[player]; }
    // The lowest active index wins, so with players 1 and 3 active the answer is 1; with nobody
    // active it is -1.
    int GetFirstActivePlayer() override {
        for (int i = 0; i < 4; ++i)
            if (active[i]) return i;
        return -1;
    }
    GameViewport GetPlayerViewport(int player) override { return views[player]; }
    GameViewport GetGameViewport() override { return game; }
    float GetPlayerX(int player) override { return playerX[player]; }
    float GetRaceCountdown() override { return countdown; }
    // Camera n stands at x = 100 n, z = -20, with a 90-degree lens of aspect 2.
    bool GetCamera(int camera, Matrix4* out, Projection* projection) override {
        *out = Matrix4::Identity;
        // The position goes into column 3, whose x is element 12 of the matrix. BeginScene reads
        // it there to tell which camera a pass was given.
        out->SetColumn(3, Vector4(100.0f * static_cast<float>(camera), 3.0f, -20.0f, 1.0f));
        // 1.5707964 is 90 degrees in radians. The tangent of half that angle is 1, which keeps the
        // expected shadow box easy to work out by hand.
        projection->SetPerspective(1.5707964f, 2.0f, 1.0f, 1000.0f);
        return true;
    }
    void SetLensAspect(int camera, float aspect) override {
        Note("LensAspect " + std::to_string(camera) + " " + Num(aspect));
    }
    RenderLight* GetShadowLight() override { return light; }
    bool HasBoss() override { return boss; }
    void GetTargetSize(int* width, int* height) override {
        *width = 1024;
        *height = 512;
    }
    void SetViewport(int x, int y, int width, int height) override {
        Note("Viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
             std::to_string(height));
    }
    // All four components of both corners are noted, so the w of 0 is checked along with the
    // position. The light itself is not noted.
    void BeginShadowPass(RenderLight*, int width, int height, const Vector4& lo, const Vector4& hi) override {
        Note("BeginShadowPass " + std::to_string(width) + "x" + std::to_string(height) + " (" + Num(lo.x) + " " +
             Num(lo.y) + " " + Num(lo.z) + " " + Num(lo.w) + ") (" + Num(hi.x) + " " + Num(hi.y) + " " + Num(hi.z) +
             " " + Num(hi.w) + ")");
    }
    void EndShadowPass(RenderLight*) override { Note("EndShadowPass"); }
    void OpenScene() override { Note("OpenScene"); }
    void SetOverlaySortMode(int mode) override { Note("SortMode " + std::to_string(mode)); }
    // Dividing by 100 undoes the spacing of GetCamera: a matrix at x = 200 is noted as camera 2.
    // The projection is not noted, so the lens is checked through the LensAspect call instead.
    void BeginScene(const Matrix4& camera, const Projection&) override {
        Note("Begin camera " + Num(camera.m[12] / 100.0f));
    }
    void SetReceiveShadows(bool receive) override { Note(receive ? "ReceiveShadows on" : "ReceiveShadows off"); }
    void EndScene() override { Note("End"); }
    void ClearLights() override { Note("ClearLights"); }
    void CloseScene() override { Note("CloseScene"); }
    void Begin2D() override { Note("Begin2D"); }
    void End2D() override { Note("End2D"); }
    void ClearRoot() override { Note("ClearRoot"); }
    void RenderRoot(int layer) override { Note("Root " + std::to_string(layer)); }
    void RenderChallengeScene() override { Note("Scene"); }
    void RenderChallengeEnvironment() override { Note("Environment"); }
    void RenderChallengeTiles(int player) override { Note("Tiles " + std::to_string(player)); }
    void RenderPlayerTrail(int player) override { Note("Trail " + std::to_string(player)); }
    void RenderBoss() override { Note("Boss"); }
    void RenderPlayer(int player) override { Note("Player " + std::to_string(player)); }
    void UpdateHeadScorePositions(int player) override { Note("HeadScores " + std::to_string(player)); }
    void RenderBeats(int player) override { Note("Beats " + std::to_string(player)); }
    void RenderDebugPlot() override { Note("DebugPlot"); }
    void DrawPlayerPopups(int player) override { Note("Popups " + std::to_string(player)); }
    void DrawDebugPlayerInfo(int player, float x, float y, float size) override {
        Note("Info " + std::to_string(player) + " " + Num(x) + " " + Num(y) + " " + Num(size));
    }
    // Eight hex digits with leading zeros give each colour a fixed width, so a half-transparent
    // black reads 60000000 and a solid one ff000000.
    void DrawQuad(float x, float y, float width, float height, uint32_t color) override {
        char packed[16];
        std::snprintf(packed, sizeof packed, "%08x", color);
        Note("Quad " + Num(x) + " " + Num(y) + " " + Num(width) + " " + Num(height) + " " + packed);
    }
    // The size comes before the position in the note, and the two colours follow as three numbers
    // each. The countdown test searches for the run " 48 576 324 " and depends on this order.
    void DrawLabel(const char* text, float size, float x, float y, const int* a, const int* b) override {
        Note("Label \"" + std::string(text) + "\" " + Num(size) + " " + Num(x) + " " + Num(y) + " " +
             std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + " " +
             std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]));
    }
    void DrawHud() override { Note("Hud"); }
    void DrawPauseOverlay(PauseMenu&) override { Note("Pause"); }
    // The base implementation is still called after the note, so the fade gets the same treatment
    // as with the plain services and recording does not change its course.
    void DrawFade(ScreenFade& fade) override {
        Note("Fade");
        GameDrawServices::DrawFade(fade);
    }
    void DrawDebugReadout() override { Note("Readout"); }

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

// Each test starts with a screen that has been loaded and started, on world 0, level 3, with
// player 0 alone active. A test then changes the fields of m_draw and calls one of the drawing
// methods directly, mostly without stepping the screen.
class GameScreenDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        // Views 0 and 1 have fractional sizes so that a test can tell the integer viewport from
        // the exact aspect ratio; views 2 and 3 are plain quarters of a 1280 by 720 picture.
        m_draw.views[0] = {100.9f, 50.5f, 640.7f, 360.2f};
        m_draw.views[1] = {740.2f, 410.8f, 480.4f, 320.9f};
        m_draw.views[2] = {0.0f, 360.0f, 640.0f, 360.0f};
        m_draw.views[3] = {640.0f, 360.0f, 640.0f, 360.0f};
        // The services must be in place before Init, Load and Start, which already call them.
        m_screen.SetServices(&m_draw);
        m_screen.SetDrawServices(&m_draw);
        m_screen.GetPauseMenu().SetServices(&m_pauseServices);
        m_screen.Init();
        m_screen.Load();
        m_screen.Start();
        // Dropping the calls made while loading and starting leaves each test with a list that
        // begins at its own first drawing call.
        m_draw.calls.clear();
    }
    void TearDown() override {
        m_screen.SetServices(nullptr);
        m_screen.SetDrawServices(nullptr);
        m_screen.GetPauseMenu().SetServices(nullptr);
        // The tests own the light through this pointer and delete the old one before replacing it,
        // so at most one is left here; deleting null does nothing.
        delete m_draw.light;
    }
    // All flags are cleared before the listed ones are set, so a call replaces the earlier set of
    // players and an empty list leaves nobody active.
    void Activate(std::initializer_list<int> players) {
        for (bool& a : m_draw.active) a = false;
        for (int p : players) m_draw.active[p] = true;
    }
    // The level pass of one view: its calls from the aspect on.
    Calls LevelPass(int player) const { return m_draw.From("LensAspect " + std::to_string(player + 1), "CloseScene"); }

    // Declared before m_screen and therefore destroyed after it, so the services outlive the
    // screen that points to them.
    RecordingDraw m_draw;
    // The overlay without a menu file, pausing nothing.
    PauseMenuServices m_pauseServices;
    GameScreen m_screen;
};

}  // namespace

namespace {
// One player's view as the screen draws it, its camera being player + 1.
Calls ViewCalls(int player, float aspect) {
    const std::string p = std::to_string(player);
    const std::string camera = std::to_string(player + 1);
    // The aspect is passed in rather than taken from the view, because the retro worlds and the
    // normal ones derive it differently. Sort mode 3 is set once ahead of the background and put
    // back to 0 just before the scene closes, so it spans all three passes. The lights are cleared
    // after each pass, which keeps one pass's lights out of the next.
    return {// The background from the level's camera 0, with the background effects.
            "OpenScene", "SortMode 3", "Begin camera 0", "ReceiveShadows off", "ClearRoot", "Scene", "Root 1", "End",
            "ClearLights",
            // The environment from the player's camera, without effects.
            "Begin camera " + camera, "ReceiveShadows off", "ClearRoot", "Environment", "Root 3", "End", "ClearLights",
            // The level: the lens takes the aspect first; the foreground effects last.
            "LensAspect " + camera + " " + Num(aspect), "Begin camera " + camera, "ReceiveShadows off", "ClearRoot",
            "Tiles " + p, "Trail " + p, "Player " + p, "HeadScores " + p, "Beats " + p, "DebugPlot", "Root 0", "End",
            "ClearLights", "SortMode 0", "CloseScene"};
}
}  // namespace

// The viewport is cut to integers while the aspect comes from the exact size: 640.7 by 360.2 gives
// the viewport 640 360 but the aspect 1.77873, where the cut numbers would give 1.77778. Players 0
// and 2 leave a gap at 1, so the pass must go by player number and not by position among the
// active ones.
TEST_F(GameScreenDrawingTest, EachActivePlayerGetsItsViewportAndThreePassesInOrder) {
    Activate({0, 2});
    m_draw.views[2] = {0.0f, 360.75f, 640.5f, 359.9f};
    m_screen.RenderScene();
    Calls expected = {"Viewport 100 50 640 360"};
    for (const std::string& c : ViewCalls(0, 640.7f / 360.2f)) expected.push_back(c);
    expected.push_back("Viewport 0 360 640 359");
    for (const std::string& c : ViewCalls(2, 640.5f / 359.9f)) expected.push_back(c);
    // Comparing the complete list also proves that the inactive players 1 and 3 cause no call at
    // all.
    EXPECT_EQ(m_draw.calls, expected);
}

// The boss needs both a boss level, 19 here, and a boss that exists; each of the last two cases
// takes one of them away. With players 1 and 3 active, a count of one shows that the first active
// player is meant, not player 0, and that player 3's view goes without.
TEST_F(GameScreenDrawingTest, TheBossShowsOnlyInTheFirstActivePlayersViewOfABossLevel) {
    struct Case {
        int level;
        bool boss;
        int views;  // of the first active player with the boss
    } cases[] = {{19, true, 1}, {18, true, 0}, {19, false, 0}};
    for (const Case& c : cases) {
        m_draw.level = c.level;
        m_draw.boss = c.boss;
        Activate({1, 3});
        m_draw.calls.clear();
        m_screen.RenderScene();
        EXPECT_EQ(m_draw.Count("Boss"), c.views) << "level " << c.level;
        if (c.views == 0) continue;
        // Between the runner's trail and the runner, in player 1's level pass.
        const Calls pass = LevelPass(1);
        // The level pass opens with the aspect, the camera, the shadow switch and the root's
        // clearing at positions 0 to 3, so positions 4 to 7 hold the drawing up to the runner.
        const Calls wanted = {"Tiles 1", "Trail 1", "Boss", "Player 1"};
        EXPECT_EQ(Calls(pass.begin() + 4, pass.begin() + 8), wanted);
    }
}

TEST_F(GameScreenDrawingTest, ShadowsAreReceivedOnlyFromAShadowMapOutsideTheRetroWorlds) {
    struct Case {
        const char* what;
        int world;
        bool light;
        bool map;
        const char* level;  // what the level pass asks
    } cases[] = {
        {"no shadow light", 0, false, false, "ReceiveShadows off"},
        {"a light before any shadow pass", 0, true, false, "ReceiveShadows off"},
        {"a light with its shadow map", 0, true, true, "ReceiveShadows on"},
        {"a retro world", 5, true, true, "ReceiveShadows off"},
    };
    for (const Case& c : cases) {
        // The previous case's light goes first, and the pointer is nulled so that a case without a
        // light really has none.
        delete m_draw.light;
        m_draw.light = nullptr;
        // The last two cases have the same light and map and differ in the world alone, so the
        // world must be what turns the shadows off in the last one.
        if (c.light) {
            auto* light = new TestLight(Vector4(0.0f, 0.0f, 1.0f, 0.0f));
            if (c.map) light->GiveShadowMap();
            m_draw.light = light;
        }
        m_draw.world = c.world;
        m_draw.calls.clear();
        // The retro worlds draw their one view in the overlay.
        if (c.world == 5)
            m_screen.RenderOverlay(false);
        else
            m_screen.RenderScene();
        const Calls pass = LevelPass(0);
        // The switch is the third call of the pass, after the aspect and the camera; a shorter
        // pass ends the test here instead of being read past its end.
        ASSERT_GE(pass.size(), 3u) << c.what;
        EXPECT_EQ(pass[2], c.level) << c.what;
        // At most one "on" is allowed: the background and the environment are drawn with shadows
        // off even when the level receives them.
        EXPECT_EQ(m_draw.Count("ReceiveShadows on"), c.map && c.world == 0 ? 1 : 0) << c.what;
    }
}

TEST_F(GameScreenDrawingTest, TheShadowPassDrawsPlayerZerosCastersInTheBoxOfItsCamera) {
    // Player 0's camera 1 at (100, 3, -20), tan(45 degrees) = 1, aspect 2:
    // h = 30, w = 60. The light falls to +x and -y: the box reaches 5 further
    // on the low x side and on the high y side.
    m_draw.light = new TestLight(Vector4(0.6f, -0.8f, 0.0f, 0.0f));
    // A boss level with a boss, so the boss must appear among the casters. Player 2 alone is
    // active, yet the calls below name player 0: this pass does not look at who is active.
    m_draw.level = 19;
    m_draw.boss = true;
    Activate({2});
    m_screen.RenderShadows();
    // The size is the target's 1024 by 512. In x the box runs from 100 - 60 - 3 = 37 to 100 + 60 =
    // 160, and in y from 3 - 30 = -27 to 3 + 30 + 4 = 37. The extra 3 and 4 are the length of 5
    // taken along the light, 5 x 0.6 and 5 x 0.8, added on the side the light comes from. The
    // trail and the head scores are absent because they cast nothing here.
    const Calls expected = {"BeginShadowPass 1024x512 (37 -27 -10 0) (160 37 10 0)",
                            "ClearRoot",
                            "Tiles 0",
                            "Boss",
                            "Player 0",
                            "Beats 0",
                            "Root 3",
                            "EndShadowPass"};
    EXPECT_EQ(m_draw.calls, expected);

    m_draw.calls.clear();
    m_draw.level = 18;
    m_screen.RenderShadows();
    EXPECT_EQ(m_draw.Count("Boss"), 0);
    // One call fewer and no boss: off a boss level the rest of the pass stays as it was.
    EXPECT_EQ(m_draw.calls.size(), expected.size() - 1);

    // Skipped in the retro worlds and without a shadow light.
    m_draw.calls.clear();
    // World 6 is tried while the light still exists, and world 0 after the light is gone, so each
    // condition has to skip the pass alone. One check at the end covers both attempts.
    m_draw.world = 6;
    m_screen.RenderShadows();
    m_draw.world = 0;
    delete m_draw.light;
    m_draw.light = nullptr;
    m_screen.RenderShadows();
    EXPECT_TRUE(m_draw.calls.empty());
}

TEST_F(GameScreenDrawingTest, PopupsDrawInEachPlayersViewportThenTheOverlayOverTheGameArea) {
    Activate({1, 2});
    m_screen.RenderOverlay(false);
    // Popups get a 2D block of their own per player because each needs that player's viewport. The
    // viewport of the whole game area has to be set again before the shared overlay, or it would
    // be drawn inside player 2's quarter.
    const Calls head = {"Viewport 740 410 480 320", "Begin2D", "Popups 1", "End2D",
                        "Viewport 0 360 640 360",   "Begin2D", "Popups 2", "End2D",
                        "Viewport 10 20 1260 709",  "Begin2D"};
    ASSERT_GE(m_draw.calls.size(), head.size());
    // The comparison stops after the overlay's Begin2D, since what follows depends on the number
    // of players and has its own tests.
    EXPECT_EQ(Calls(m_draw.calls.begin(), m_draw.calls.begin() + head.size()), head);
    EXPECT_EQ(m_draw.calls.back(), "End2D");

    // A retro world: nothing in the scene pass; the overlay draws player 0's
    // single 16:9 view in the game viewport the shell has set, its popups,
    // then the overlay.
    m_draw.world = 5;
    Activate({0});
    m_draw.calls.clear();
    m_screen.RenderScene();
    EXPECT_TRUE(m_draw.calls.empty());
    m_screen.RenderOverlay(false);
    // The scene opens without a viewport call before it, as the area has been set by the caller.
    EXPECT_EQ(m_draw.calls.front(), "OpenScene");
    // The aspect is a fixed 16:9, not the 1.77873 that player 0's own view would give.
    EXPECT_EQ(m_draw.Count("LensAspect 1 " + Num(16.0f / 9.0f)), 1);
    // The second Begin2D opens the overlay; its first read-out, noted as "Info", ends the range.
    EXPECT_EQ(m_draw.From("CloseScene", "Info"), (Calls{"CloseScene", "Begin2D", "Popups 0", "End2D", "Begin2D"}));
    EXPECT_EQ(m_draw.From("Viewport").size(), 0u);
}

// Places go by order among the active players, not by number: player 3 stands at 832 396 as the
// third of three and at 1152 396 as the fourth of four. The separators are 2 thick and centred,
// 359 to 361 around 360 and 639 to 641 around 640. With three players the vertical one is 360
// high, covering the upper half alone, because the lower half is not divided.
TEST_F(GameScreenDrawingTest, TheOverlayLaysOutReadOutsAndSeparatorsByTheNumberOfPlayers) {
    struct Case {
        std::initializer_list<int> players;
        Calls layout;
    } cases[] = {
        {{}, {}},
        {{2}, {"Info 2 1024 72 1"}},
        {{0, 3}, {"Info 0 689.778 36 0.75", "Info 3 974.222 396 0.75", "Quad 0 359 1280 2 ff000000"}},
        {{0, 1, 3},
         {"Info 0 512 36 0.75", "Info 1 1152 36 0.75", "Info 3 832 396 0.75", "Quad 0 359 1280 2 ff000000",
          "Quad 639 0 2 360 ff000000"}},
        {{0, 1, 2, 3},
         {"Info 0 512 36 0.75", "Info 1 1152 36 0.75", "Info 2 512 396 0.75", "Info 3 1152 396 0.75",
          "Quad 0 359 1280 2 ff000000", "Quad 639 0 2 720 ff000000"}},
    };
    for (const Case& c : cases) {
        Activate(c.players);
        m_draw.calls.clear();
        m_screen.DrawGameOverlay();
        Calls layout;
        // The overlay also draws markers, the HUD and more; the filter keeps the read-outs and the
        // two separators. A marker's quad has y 348 and does not match.
        for (const std::string& call : m_draw.calls)
            if (call.compare(0, 4, "Info") == 0 || call.compare(0, 10, "Quad 0 359") == 0 ||
                call.compare(0, 8, "Quad 639") == 0)
                layout.push_back(call);
        EXPECT_EQ(layout, c.layout) << c.players.size() << " players";
        EXPECT_EQ(m_draw.calls.front(), "Begin2D");
        EXPECT_EQ(m_draw.calls.back(), "End2D");
    }
}

TEST_F(GameScreenDrawingTest, RaceMarkersFollowThePlayersAndTheCountdownShowsFromZero) {
    // One player races nobody: no markers.
    Activate({0});
    m_screen.DrawGameOverlay();
    EXPECT_EQ(m_draw.From("Label").size(), 0u);

    Activate({0, 1, 3});
    m_draw.playerX[0] = -4.0f;
    m_draw.playerX[1] = 320.0f;
    m_draw.playerX[3] = 900.0f;
    m_draw.calls.clear();
    m_screen.DrawGameOverlay();
    // The quads are 24 wide, so their centres are 160, 640 and 1120. These are evenly spaced
    // although the players are 324 and 580 apart, so the outer two do not follow a straight scale.
    // Each number is the player's index plus one, set 6 right of and 4 above its quad's corner;
    // the inactive player 2 leaves out "3".
    const Calls markers = {
        // Shadows first, then the numbers over them, each in its player's colour.
        "Quad 148 348 24 24 60000000",
        "Quad 628 348 24 24 60000000",
        "Quad 1108 348 24 24 60000000",
        "Label \"1\" 24 154 344 255,255,255 251,218,3",
        "Label \"2\" 24 634 344 251,218,3 43,166,170",
        "Label \"4\" 24 1114 344 220,108,167 255,255,255",
    };
    EXPECT_EQ(m_draw.From("Quad 148", "Hud"), markers);

    // The value just below zero must be hidden although it would round to zero, so the sign is
    // tested before the text is made. One decimal is shown: 12.34 becomes 12.3.
    struct Case {
        float countdown;
        const char* label;  // null: none
    } cases[] = {{-1.0f, nullptr}, {-0.01f, nullptr}, {0.0f, "0.0"}, {12.34f, "12.3"}, {45.0f, "45.0"}};
    for (const Case& c : cases) {
        m_draw.countdown = c.countdown;
        m_draw.calls.clear();
        m_screen.DrawGameOverlay();
        // Three players are still active, so their marker labels are in this range too. The size
        // and position of the countdown, 48 at 576 324, tell it apart from them.
        const Calls shown = m_draw.From("Label \"", "Hud");
        Calls countdown;
        for (const std::string& call : shown)
            if (call.find(" 48 576 324 ") != std::string::npos) countdown.push_back(call);
        if (c.label == nullptr) {
            EXPECT_TRUE(countdown.empty()) << c.countdown;
        } else {
            EXPECT_EQ(countdown, Calls{"Label \"" + std::string(c.label) + "\" 48 576 324 220,108,167 251,218,3"})
                << c.countdown;
        }
    }
}

// Each stage of the pause and of the warp is drawn once and the tail of the list compared. The
// pause overlay and the fade are called in each of these tails, even with the menu closed; what
// gives way is the HUD.
TEST_F(GameScreenDrawingTest, TheHudMakesWayForThePauseOverlayAndTheRetroTransition) {
    Activate({0});
    m_screen.DrawGameOverlay();
    const Calls playing = {"Hud", "Pause", "Fade", "Readout", "End2D"};
    EXPECT_EQ(m_draw.From("Hud"), playing);

    // Paused: the overlay and the fade, no HUD.
    m_screen.GetPauseMenu().Open();
    ASSERT_TRUE(m_screen.IsPauseOpen());
    m_draw.calls.clear();
    m_screen.DrawGameOverlay();
    EXPECT_EQ(m_draw.Count("Hud"), 0);
    EXPECT_EQ(m_draw.From("Pause"), (Calls{"Pause", "Fade", "Readout", "End2D"}));
    // The menu has to be closed before the warp begins, so that the missing HUD further down is
    // due to the transition and not to the pause.
    m_screen.GetPauseMenu().Close(true);

    // The cartridge's warp: the transition menu while it plays and while the
    // screen switches, the HUD again in the retro level.
    m_screen.StartRetroTransition(5, 2);
    ASSERT_EQ(m_screen.GetRetroState(), kRetroIntro);
    m_draw.calls.clear();
    m_screen.DrawGameOverlay();
    EXPECT_EQ(m_draw.From("RetroMenu"), (Calls{"RetroMenu", "Pause", "Fade", "Readout", "End2D"}));
    EXPECT_EQ(m_draw.Count("Hud"), 0);
    // One step is enough here because these services leave the retro animations at their defaults
    // and no intro holds the screen back.
    m_screen.Update(1.0f / 60.0f);
    ASSERT_EQ(m_screen.GetRetroState(), kRetroSwitching);
    m_draw.calls.clear();
    m_screen.DrawGameOverlay();
    EXPECT_EQ(m_draw.Count("RetroMenu"), 1);
    EXPECT_EQ(m_draw.Count("Hud"), 0);
    // The screen is stopped and started again as a switch would do, which turns the switching
    // state into the retro level. SetWorld is not overridden in these services, so m_draw.world
    // stays 0 and the retro state is held by the screen itself.
    m_screen.Stop();
    m_screen.Load();
    m_screen.Start();
    ASSERT_EQ(m_screen.GetRetroState(), kRetroInRetro);
    m_draw.calls.clear();
    m_screen.DrawGameOverlay();
    EXPECT_EQ(m_draw.Count("RetroMenu"), 0);
    EXPECT_EQ(m_draw.Count("Hud"), 1);
}
