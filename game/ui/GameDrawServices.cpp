/*
 * Carries out the in-game screen's drawing requests on the live renderer and game state. A
 * player's view runs from OpenScene through BeginScene to EndScene, and the 2D overlay uses a
 * second render scene between Begin2D and End2D. Within a pass, runners and beats only enter a
 * shared queue; RenderRoot draws that queue and then the scene root, so it has to follow the calls
 * that fill them. World, challenge, boss and cameras are looked up anew at each call, and a
 * missing one leaves the request undone or answered with null or false.
 */
#include "game/ui/GameDrawServices.h"

#include <memory>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/scene/SceneRoot.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/beats/QueuedPlayerRenderScene.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/ui/DebugPlayerInfo.h"
#include "game/ui/DebugPlotFrame.h"
#include "game/ui/DebugReadout.h"
#include "game/ui/Hud.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PopupDrawing.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/TextLabel.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayersManager.h"

// Defined here because the header only forward-declares ScreenFade, and calling Draw needs the
// full type.
void GameDrawServices::DrawFade(ScreenFade& fade) { fade.Draw(); }

namespace {
constexpr int kNearEnvironment = 1;

// Null both without a current world and when that world has no challenge, so callers need one
// test.
Challenge* CurrentChallenge() {
    World* world = GetCurrentWorld();
    return world != nullptr ? world->GetChallenge() : nullptr;
}

class LiveDrawServices : public GameDrawServices {
public:
    bool CanDraw() override { return CurrentRenderDevice != nullptr; }
    // The leading :: picks the free function; without it the method would call itself without end.
    bool IsPlayerActive(int player) override { return ::IsPlayerActive(player); }
    int GetFirstActivePlayer() override { return ::GetFirstActivePlayer(); }
    GameViewport GetPlayerViewport(int player) override { return ::GetPlayerViewport(player); }
    GameViewport GetGameViewport() override { return *::GetGameViewport(); }
    float GetPlayerX(int player) override { return GetPlayerObject(player).GetPosition2D().x; }
    float GetRaceCountdown() override { return GetFinishCountdown(); }

    // On false both outputs are left as they were, so a caller may use them only after true.
    bool GetCamera(int index, Matrix4* world, Projection* projection) override {
        const GameCamera* camera = ::GetCamera(index);
        if (camera == nullptr) return false;
        camera->GetViewMatrix(*world);
        camera->GetProjection(*projection);
        return true;
    }
    // Writes into the camera's own lens, so the aspect stays set after this frame until something
    // sets it again.
    void SetLensAspect(int index, float aspect) override {
        if (GameCamera* camera = ::GetCamera(index)) camera->GetLens()->SetAspect(aspect);
    }

    RenderLight* GetShadowLight() override {
        Challenge* challenge = CurrentChallenge();
        EnvironmentEntry* entry = challenge != nullptr ? challenge->GetEnvironmentEntry(kNearEnvironment) : nullptr;
        // The entry can exist without a scene node; the light is searched for only once that node
        // is there.
        return entry != nullptr && entry->sceneNode != nullptr ? entry->FindShadowLight() : nullptr;
    }
    bool HasBoss() override {
        Challenge* challenge = CurrentChallenge();
        return challenge != nullptr && challenge->GetBoss() != nullptr;
    }

    // Without a GL device the size is 0 x 0, so a caller must check before dividing by it.
    void GetTargetSize(int* width, int* height) override {
        GLRenderDevice* device = CurrentGLRenderDevice();
        *width = device != nullptr ? device->GetTargetWidth() : 0;
        *height = device != nullptr ? device->GetTargetHeight() : 0;
    }
    void SetViewport(int x, int y, int width, int height) override {
        if (CurrentRenderDevice != nullptr) CurrentRenderDevice->SetViewport(x, y, width, height);
    }

    void BeginShadowPass(RenderLight* light, int width, int height, const Vector4& boxMin,
                         const Vector4& boxMax) override {
        light->SetShadowMapSize(width, height);
        light->BeginShadowPass(boxMin, boxMax);
    }
    void EndShadowPass(RenderLight* light) override { light->EndShadowPass(); }

    // The contexts live from the first frame on, so that a frame allocates
    // nothing once their queues have grown.
    void OpenScene() override {
        if (m_view == nullptr) m_view = std::make_unique<::RenderScene>();
    }
    // Dereferences m_view, as do the other scene calls below; OpenScene must have run first, and
    // again after ReleaseScene.
    void SetOverlaySortMode(int mode) override { m_view->SetOverlaySortMode(mode); }
    void BeginScene(const Matrix4& camera, const Projection& projection) override {
        // Begin receives only the camera, so the projection has to be stored in the scene
        // beforehand.
        m_view->projection = projection;
        m_view->Begin(camera);
    }
    void SetReceiveShadows(bool receive) override { m_view->SetReceiveShadows(receive); }
    void EndScene() override { m_view->End(); }
    void ClearLights() override { m_view->ClearLights(); }
    // Keeps m_view for the next OpenScene; ReleaseScene is what destroys it.
    void CloseScene() override {}
    void Begin2D() override {
        if (m_flat == nullptr) m_flat = std::make_unique<::RenderScene>();
        // The context is reused from frame to frame, so lights left in it are dropped before the
        // pass begins.
        m_flat->ClearLights();
        SetScreenProjection(m_flat->projection);
        m_flat->Begin(Matrix4::Identity);
    }
    void End2D() override { m_flat->End(); }

    // Root and queue are emptied together; a queue still holding parts would add them to the next
    // pass.
    void ClearRoot() override {
        Root().Clear();
        m_queue.Empty();
    }
    void RenderRoot(int effectLayer) override {
        m_queue.Draw();
        RenderSceneRoot(Root(), effectLayer);
    }
    void RenderChallengeScene() override {
        // CurrentRenderScene is read at the moment of the call, so the pass meant to receive the
        // background must already have begun.
        if (World* world = WorldWithChallenge()) world->RenderChallengeScene(CurrentRenderScene);
    }
    void RenderChallengeEnvironment() override {
        if (World* world = WorldWithChallenge()) world->RenderChallengeEnvironment(CurrentRenderScene);
    }
    void RenderChallengeTiles(int player) override {
        if (World* world = WorldWithChallenge()) world->RenderChallengeTiles(player, CurrentRenderScene);
    }
    void RenderPlayerTrail(int player) override { ::RenderPlayerTrail(player); }
    void RenderBoss() override {
        Challenge* challenge = CurrentChallenge();
        // The boss is handed the scene root, so ClearRoot has to come before this call and
        // RenderRoot after it.
        if (challenge != nullptr && challenge->GetBoss() != nullptr) challenge->GetBoss()->Render(Root().GetRoot());
    }
    void RenderPlayer(int player) override {
        // The adapter lives only for this call; what must last until RenderRoot sits in m_queue,
        // which it points to.
        QueuedPlayerRenderScene scene(&m_queue);
        ::RenderPlayer(player, scene);
    }
    void UpdateHeadScorePositions(int player) override { Hud::UpdateHeadScorePositions(player); }
    void RenderBeats(int player) override {
        if (BeatManager* manager = GetPlayerBeatManager(player)) manager->Render(&m_queue);
    }
    void RenderDebugPlot() override {
        if (DebugPlot* plot = GetDebugPlot()) plot->Render(GetDebugPlotFrame());
    }

    // The queue is emptied while the root and scenes still exist; OpenScene, Begin2D and Root()
    // make new ones on demand.
    void ReleaseScene() override {
        m_queue.Empty();
        m_root.reset();
        m_view.reset();
        m_flat.reset();
    }

    void DrawPlayerPopups(int player) override {
        Matrix4 world;
        Projection projection;
        if (!GetCamera(GetPlayerCameraIndex(player), &world, &projection)) return;
        DrawPopupList(GetPlayerPopups(player), world, projection);
    }
    void DrawDebugPlayerInfo(int player, float x, float y, float size) override {
        ::DrawDebugPlayerInfo(player, x, y, size);
    }
    void DrawQuad(float x, float y, float width, float height, uint32_t color) override {
        const float rect[4] = {x, y, width, height};
        ::DrawQuad(Matrix4::Identity, rect, DefaultFlatMaterial, color);
    }
    void DrawLabel(const char* text, float size, float x, float y, const int* rgb1, const int* rgb2) override {
        TextLabel label;
        label.SetSize(size);
        label.SetPosition(x, y, 0.0f);
        label.SetColors(rgb1[0], rgb1[1], rgb1[2], 255, rgb2[0], rgb2[1], rgb2[2], 255);
        label.Draw(text);
    }
    void DrawHud() override { Hud::Draw(); }
    void DrawPauseOverlay(PauseMenu& menu) override { menu.Draw(); }
    void DrawFade(ScreenFade& fade) override { fade.Draw(); }
    void DrawDebugReadout() override {
        if (GetDebugPlot() != nullptr) DrawPlayerDebugReadout();
    }

private:
    SceneRoot& Root() {
        if (m_root == nullptr) m_root = std::make_unique<SceneRoot>();
        return *m_root;
    }
    static World* WorldWithChallenge() {
        World* world = GetCurrentWorld();
        return world != nullptr && world->GetChallenge() != nullptr ? world : nullptr;
    }

    // Null until first use, so constructing the global g_live makes no render scene or scene root.
    std::unique_ptr<::RenderScene> m_view;
    std::unique_ptr<::RenderScene> m_flat;
    std::unique_ptr<SceneRoot> m_root;
    // The runners' models and the beats' parts of the pass, drawn with the root.
    BeatRenderQueue m_queue;
};

LiveDrawServices g_live;
}  // namespace

GameDrawServices& GetLiveGameDrawServices() { return g_live; }
