#pragma once
// What the in-game screen's drawing asks of the renderer and the game: the
// players' views and cameras, the level's shadow light, the passes of the
// level's scene, the popups and the overlay's pieces. The screen reaches
// them only through this, so that a test can record the order of a frame;
// the program's are GetLiveGameDrawServices(). The base draws nothing: no
// player active, no shadow light, no boss; only the fade is handed its draw,
// which without a render scene just notes the fade's end. Main thread only,
// inside the frame's draw pass.

#include <cstdint>

#include "game/levels/GameViewport.h"

struct Matrix4;
class PauseMenu;
class Projection;
class RenderLight;
class ScreenFade;
struct Vector4;

class GameDrawServices {
public:
    virtual ~GameDrawServices() = default;

    // False when frames go without a renderer (headless runs): the screen
    // then only shows its fade, so that a fade still reaches its end.
    virtual bool CanDraw() { return true; }

    // The players.
    virtual bool IsPlayerActive(int /*player*/) { return false; }
    virtual int GetFirstActivePlayer() { return -1; }
    // The player's split-screen view in window pixels; the game's letterbox.
    virtual GameViewport GetPlayerViewport(int /*player*/) { return GameViewport{0, 0, 0, 0}; }
    virtual GameViewport GetGameViewport() { return GameViewport{0, 0, 1280, 720}; }
    // The first component of the runner's 2D position.
    virtual float GetPlayerX(int /*player*/) { return 0.0f; }
    // Seconds left for the others once the first of several is through; -1
    // while no countdown runs.
    virtual float GetRaceCountdown() { return -1.0f; }

    // Camera `camera` (0 the level's, 1 to 4 the players'): its world matrix
    // and projection record; false without that camera.
    virtual bool GetCamera(int /*camera*/, Matrix4* /*world*/, Projection* /*projection*/) { return false; }
    // The camera's lens takes the aspect (width / height).
    virtual void SetLensAspect(int /*camera*/, float /*aspect*/) {}

    // The level: the environment scene's shadow light (null without the
    // environment or the light) and the boss of the level.
    virtual RenderLight* GetShadowLight() { return nullptr; }
    virtual bool HasBoss() { return false; }

    // The device.
    virtual void GetTargetSize(int* width, int* height) {
        *width = 0;
        *height = 0;
    }
    virtual void SetViewport(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

    // The shadow pass of the light over the box, into a map of the size.
    virtual void BeginShadowPass(RenderLight* /*light*/, int /*width*/, int /*height*/, const Vector4& /*boxMin*/,
                                 const Vector4& /*boxMax*/) {}
    virtual void EndShadowPass(RenderLight* /*light*/) {}

    // One drawing context (a render scene) for a player's view: made by
    // OpenScene, destroyed by CloseScene; between them passes of Begin ... End.
    virtual void OpenScene() {}
    virtual void SetOverlaySortMode(int /*mode*/) {}
    virtual void BeginScene(const Matrix4& /*camera*/, const Projection& /*projection*/) {}
    virtual void SetReceiveShadows(bool /*receive*/) {}
    virtual void EndScene() {}
    virtual void ClearLights() {}
    virtual void CloseScene() {}
    // A context of its own with the 1280 x 720 screen projection, begun with
    // the identity view, until End2D.
    virtual void Begin2D() {}
    virtual void End2D() {}

    // Into the current pass: the screen's scene root emptied, then drawn with
    // an effect layer (ScreenDrawing.h).
    virtual void ClearRoot() {}
    virtual void RenderRoot(int /*effectLayer*/) {}
    // The current world's challenge: background, environment, tiles.
    virtual void RenderChallengeScene() {}
    virtual void RenderChallengeEnvironment() {}
    virtual void RenderChallengeTiles(int /*player*/) {}
    virtual void RenderPlayerTrail(int /*player*/) {}
    virtual void RenderBoss() {}
    virtual void RenderPlayer(int /*player*/) {}
    // The HUD's head scores projected with the current pass.
    virtual void UpdateHeadScorePositions(int /*player*/) {}
    virtual void RenderBeats(int /*player*/) {}
    // With "Debug - Enable" the plot is made when missing; drawn while it exists.
    virtual void RenderDebugPlot() {}

    // The screen stops: the scene root and the drawing contexts go.
    virtual void ReleaseScene() {}

    // The overlay.
    virtual void DrawPlayerPopups(int /*player*/) {}
    virtual void DrawDebugPlayerInfo(int /*player*/, float /*x*/, float /*y*/, float /*size*/) {}
    // An opaque or translucent quad of the white material; colour packed.
    virtual void DrawQuad(float /*x*/, float /*y*/, float /*width*/, float /*height*/, uint32_t /*color*/) {}
    // A label of the size and colours (gradient off: the first colour shows).
    virtual void DrawLabel(const char* /*text*/, float /*size*/, float /*x*/, float /*y*/, const int* /*rgb1*/,
                           const int* /*rgb2*/) {}
    virtual void DrawHud() {}
    virtual void DrawPauseOverlay(PauseMenu& /*menu*/) {}
    virtual void DrawFade(ScreenFade& fade);
    // With "Debug - Enable" the plot is made when missing; the read-out drawn
    // while it exists.
    virtual void DrawDebugReadout() {}
};

// The program's: the render device, the players, the cameras, the current
// world's challenge, the HUD and the debug overlay.
GameDrawServices& GetLiveGameDrawServices();
