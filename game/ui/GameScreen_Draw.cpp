// The in-game screen's drawing: the shadow pass, each active player's view
// of the level, the players' popups and the 2D overlay over the game area.

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/RenderLight.h"
#include "game/levels/CurrentWorld.h"
#include "game/ui/GameDrawServices.h"
#include "game/ui/GameOverlayLayout.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ShadowBox.h"
#include "game/zavuzi/GameCamera.h"

namespace {
constexpr int kLevelCamera = 0;
constexpr float kRetroAspect = 16.0f / 9.0f;
constexpr int kViewSortMode = 3;
constexpr int kPlainSortMode = 0;

// Marker layout, relative to the runner's x on the bar. For a marker at 600 the square covers x
// 588 to 612 and y 348 to 372, and the number is placed at x 594, y 344.
constexpr float kMarkerSize = 24.0f;
constexpr float kMarkerY = 348.0f;
constexpr uint32_t kMarkerShadow = 0x60000000u;  // black at alpha 96
constexpr float kMarkerLabelSize = 24.0f;
constexpr float kMarkerLabelDx = -6.0f;
constexpr float kMarkerLabelY = 344.0f;
constexpr float kCountdownSize = 48.0f;
constexpr float kCountdownX = 576.0f;
constexpr float kCountdownY = 324.0f;
constexpr int kCountdownColor[3] = {220, 108, 167};
constexpr int kCountdownSecondColor[3] = {251, 218, 3};
constexpr uint32_t kSeparatorColor = 0xFF000000u;

// The casts cut fractions off instead of rounding, so a width of 639.5 becomes 639.
void SetViewportOf(GameDrawServices& draw, const GameViewport& v) {
    draw.SetViewport(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                     static_cast<int>(v.height));
}
}  // namespace

// Renders the map that RenderPlayerView later lets the level receive. It is drawn once for all
// views, with only player 0's runner and beats in it. An early return leaves the light as it was.
void GameScreen::RenderShadows() {
    GameDrawServices& draw = DrawServices();
    if (IsCurrentWorldRetro() || !draw.CanDraw()) return;
    RenderLight* light = draw.GetShadowLight();
    if (light == nullptr) return;
    Matrix4 camera;
    Projection projection;
    // Tested before BeginShadowPass, so that a missing camera cannot leave a pass open without its
    // EndShadowPass.
    if (!draw.GetCamera(GetPlayerCameraIndex(0), &camera, &projection)) return;
    const Vector4& direction = light->GetDirection();
    const ShadowBox box =
        ComputeShadowBox(camera.GetColumn(3), projection.tanHalfFovY, projection.aspect, direction.x, direction.y);
    int width = 0;
    int height = 0;
    draw.GetTargetSize(&width, &height);
    draw.BeginShadowPass(light, width, height, box.min, box.max);
    draw.ClearRoot();
    draw.RenderChallengeTiles(0);
    if (Services().GetLevel() == kBossLevelIndex && draw.HasBoss()) draw.RenderBoss();
    draw.RenderPlayer(0);
    draw.RenderBeats(0);
    draw.RenderRoot(kEffectLayerNone);
    draw.EndShadowPass(light);
}

// Retro worlds are left out because RenderOverlay draws their view itself; without the test it
// would be drawn twice.
void GameScreen::RenderScene() {
    GameDrawServices& draw = DrawServices();
    if (IsCurrentWorldRetro() || !draw.CanDraw()) return;
    for (int player = 0; player < kMaxOverlayPlayers; ++player) {
        if (!draw.IsPlayerActive(player)) continue;
        const GameViewport view = draw.GetPlayerViewport(player);
        SetViewportOf(draw, view);
        // The aspect comes from the viewport before its fractions are cut off: 640 by 720 gives
        // about 0.89. The height must not be zero.
        RenderPlayerView(player, view.width / view.height);
    }
}

// Draws back to front in three scenes: the background through the level's camera, then the
// environment and the level through the player's. A scene whose camera is missing is skipped and
// the others still draw. Lights are cleared after each scene so that they do not carry over into
// the next. The caller must have set the viewport.
void GameScreen::RenderPlayerView(int player, float aspect) {
    GameDrawServices& draw = DrawServices();
    const int cameraIndex = GetPlayerCameraIndex(player);
    Matrix4 camera;
    Projection projection;
    draw.OpenScene();
    draw.SetOverlaySortMode(kViewSortMode);

    // The far background, from the level's own camera.
    if (draw.GetCamera(kLevelCamera, &camera, &projection)) {
        draw.BeginScene(camera, projection);
        draw.SetReceiveShadows(false);
        draw.ClearRoot();
        draw.RenderChallengeScene();
        draw.RenderRoot(kEffectLayerBackground);
        draw.EndScene();
        draw.ClearLights();
    }

    const bool haveCamera = draw.GetCamera(cameraIndex, &camera, &projection);
    if (haveCamera) {
        draw.BeginScene(camera, projection);
        draw.SetReceiveShadows(false);
        draw.ClearRoot();
        draw.RenderChallengeEnvironment();
        draw.RenderRoot(kEffectLayerNone);
        draw.EndScene();
        draw.ClearLights();
    }

    draw.SetLensAspect(cameraIndex, aspect);
    // The camera is fetched again because the projection read above is a copy taken before the
    // aspect was set. The environment pass has already used that earlier lens.
    if (draw.GetCamera(cameraIndex, &camera, &projection)) {
        draw.BeginScene(camera, projection);
        // Each shadow pass leaves its map on the light until the screen stops.
        const RenderLight* light = IsCurrentWorldRetro() ? nullptr : draw.GetShadowLight();
        // Receiving is switched on only when there is a map to read. Retro worlds never receive,
        // as RenderShadows makes no map for them.
        draw.SetReceiveShadows(light != nullptr && light->HasShadowMap());
        draw.ClearRoot();
        draw.RenderChallengeTiles(player);
        draw.RenderPlayerTrail(player);
        // In split screen the boss shows in the first active player's view only.
        if (player == draw.GetFirstActivePlayer() && Services().GetLevel() == kBossLevelIndex && draw.HasBoss())
            draw.RenderBoss();
        draw.RenderPlayer(player);
        draw.UpdateHeadScorePositions(player);
        draw.RenderBeats(player);
        draw.RenderDebugPlot();
        draw.RenderRoot(kEffectLayerForeground);
        draw.EndScene();
        draw.ClearLights();
    }
    // Outside the camera tests, so the sort mode is put back and the scene closed even when no
    // pass was drawn.
    draw.SetOverlaySortMode(kPlainSortMode);
    draw.CloseScene();
}

// The argument is ignored; the current world alone decides between the single retro view and the
// split views.
void GameScreen::RenderOverlay(bool) {
    GameDrawServices& draw = DrawServices();
    if (!draw.CanDraw()) {
        // The fade is still drawn when nothing else can be, so a screen change keeps its cover.
        draw.DrawFade(m_fade);
        return;
    }
    if (IsCurrentWorldRetro()) {
        // The shell has set the game viewport: the single view fills it.
        RenderPlayerView(0, kRetroAspect);
        RenderPlayerPopups(0);
        DrawGameOverlay();
        return;
    }
    const GameViewport game = draw.GetGameViewport();
    for (int player = 0; player < kMaxOverlayPlayers; ++player) {
        if (!draw.IsPlayerActive(player)) continue;
        SetViewportOf(draw, draw.GetPlayerViewport(player));
        RenderPlayerPopups(player);
    }
    // The loop leaves the last player's viewport set. Without this the shared overlay would be
    // drawn inside that player's part of the screen.
    SetViewportOf(draw, game);
    DrawGameOverlay();
}

void GameScreen::RenderPlayerPopups(int player) {
    GameDrawServices& draw = DrawServices();
    draw.Begin2D();
    DrawPlayerPopups(player);
    draw.End2D();
}

void GameScreen::DrawPlayerPopups(int player) { DrawServices().DrawPlayerPopups(player); }

// Later calls draw over earlier ones, so the order here is the stacking order: split-screen parts,
// race markers, countdown, HUD or retro menu, pause overlay, fade, read-out.
void GameScreen::DrawGameOverlay() {
    GameDrawServices& draw = DrawServices();
    draw.Begin2D();
    int active[kMaxOverlayPlayers];
    int count = 0;
    for (int player = 0; player < kMaxOverlayPlayers; ++player)
        if (draw.IsPlayerActive(player)) active[count++] = player;

    // The layout depends on how many play, not on which slots. With slots 0 and 2 active, active
    // holds 0 and 2 and the two-player layout is used. Its infoCount must not exceed count, since
    // the entries of active beyond that are never set.
    const SplitScreenLayout layout = GetSplitScreenLayout(count);
    for (int i = 0; i < layout.infoCount; ++i)
        draw.DrawDebugPlayerInfo(active[i], layout.info[i][0], layout.info[i][1], layout.infoSize);
    for (int i = 0; i < layout.separatorCount; ++i) {
        const OverlayRect& r = layout.separators[i];
        draw.DrawQuad(r.x, r.y, r.width, r.height, kSeparatorColor);
    }

    if (count >= 2) {
        float markerX[kMaxOverlayPlayers];
        for (int i = 0; i < count; ++i) {
            markerX[i] = RaceMarkerX(draw.GetPlayerX(active[i]));
            draw.DrawQuad(markerX[i] - kMarkerSize / 2.0f, kMarkerY, kMarkerSize, kMarkerSize, kMarkerShadow);
        }
        // A second loop, so that all squares lie beneath all numbers; in a single loop the square
        // of a close rival could cover a number already drawn.
        for (int i = 0; i < count; ++i) {
            char number[12];
            std::snprintf(number, sizeof number, "%d", active[i] + 1);
            int first[3];
            int second[3];
            GetRaceMarkerColor(active[i], first);
            // The second colour is the next slot's, so GetRaceMarkerColor must also accept the
            // index one past the last player.
            GetRaceMarkerColor(active[i] + 1, second);
            draw.DrawLabel(number, kMarkerLabelSize, markerX[i] + kMarkerLabelDx, kMarkerLabelY, first, second);
        }
    }

    const float countdown = draw.GetRaceCountdown();
    // A negative value means no countdown is running; exactly zero is still shown, as 0.0.
    if (countdown >= 0.0f) {
        char text[8];
        std::snprintf(text, sizeof text, "%2.1f", static_cast<double>(countdown));
        draw.DrawLabel(text, kCountdownSize, kCountdownX, kCountdownY, kCountdownColor, kCountdownSecondColor);
    }

    // The retro menu takes the HUD's place only during the intro and the switch. In the retro
    // level and while its result shows, the HUD is drawn again, unless the pause overlay is open.
    if (m_retroState == kRetroIntro || m_retroState == kRetroSwitching) {
        Services().DrawRetroMenu();
    } else if (!m_pauseMenu.IsOpen()) {
        draw.DrawHud();
    }
    draw.DrawPauseOverlay(m_pauseMenu);
    // Drawn after the HUD and the pause overlay so that it covers both; the developer read-out
    // follows and stays readable through a fade.
    draw.DrawFade(m_fade);
    draw.DrawDebugReadout();
    draw.End2D();
}
