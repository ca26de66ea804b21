/*
 * Plays one numbered cutscene and then switches to the screen that follows it. Load fetches the
 * resources, Start builds the nodes and sets the timers, Update runs the start delay, the scene
 * and the end delay in turn, and Stop and Unload give back what was taken. They share a global
 * number, which GetEntry turns into the file, sounds and next screen each time it is asked. The
 * number must therefore stay the same from Load to Unload, or another sound group is unloaded than
 * was loaded.
 */
#include "game/ui/CutsceneScreen.h"

#include <cstdio>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/core/Path.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureHandle.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/play/LevelResults.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

int g_cutsceneNumber = 0;

constexpr int kOpening = 0;
constexpr int kFinale = 6;
constexpr int kFirstMusic = 216;
constexpr int kFirstSoundGroup = 29;
constexpr float kSceneFramesPerSecond = 60.0f;
constexpr int kMultiplyBlend = 4;
constexpr int kOverlaySortMode = 3;
constexpr int kCutscenePresence = 10;

bool InTable(int number) { return number >= kOpening && number <= kFinale; }

// The scene file of a name, when the data hold it: a cutscene the data
// lack is skipped rather than fatal.
SceneResource* LoadSceneIfPresent(const char* name) {
    ResourceType* type = ResourceManager::FindTypeForName(name);
    Path path;
    if (type == nullptr || !type->ResolvePath(path, name)) return nullptr;
    return SceneResource::Get(name);
}

// The clip a binding plays: the one it holds, else its first.
AnimClip* ClipOf(const AnimBinding* binding) {
    if (binding->player.clip != nullptr) return binding->player.clip;
    return binding->GetClipCount() > 0 ? binding->GetClip(0) : nullptr;
}

// Accepts null, so callers can pass a skeleton or camera node the scene lacks. Types without a
// binding, and bindings without a clip, are passed over.
void PlayAllOnce(SceneObject* object) {
    if (object == nullptr) return;
    for (uint32_t type = 0; type < kAnimTypeCount; ++type) {
        AnimBinding* binding = object->FindAnimBinding(type);
        if (binding == nullptr) continue;
        if (AnimClip* clip = ClipOf(binding)) binding->PlayOnce(clip);
    }
}

// (Last frame of the bone channel's clip + 1) at 60 frames a second; 0
// without that channel.
float SceneLength(const SceneModelNode* node) {
    // Only the bone channel of the model node counts. A last frame of 119 gives 120 / 60 = 2
    // seconds; a scene that animates nothing but its camera gives 0, and the music alone then sets
    // the scene time.
    const AnimBinding* binding = node->FindAnimBinding(kAnimBones);
    const AnimClip* clip = binding != nullptr ? ClipOf(binding) : nullptr;
    if (clip == nullptr) return 0.0f;
    return static_cast<float>(clip->length + 1) / kSceneFramesPerSecond;
}

}  // namespace

void CutsceneScreen::SetCutscene(int number) { g_cutsceneNumber = number; }
int CutsceneScreen::GetCutscene() { return g_cutsceneNumber; }

CutsceneEntry CutsceneScreen::GetEntry(int number) {
    CutsceneEntry entry = {};
    if (number == kOpening)
        std::snprintf(entry.sceneFile, sizeof entry.sceneFile, "Models/Cutscenes/Opening.qzscn");
    else if (number == kFinale)
        std::snprintf(entry.sceneFile, sizeof entry.sceneFile, "Models/Cutscenes/Finale.qzscn");
    else
        std::snprintf(entry.sceneFile, sizeof entry.sceneFile, "Models/Cutscenes/Level%d.qzscn", number);
    // The -1 outside the table is what Load, Start and Unload test before they touch any sound.
    entry.music = InTable(number) ? kFirstMusic + number : -1;
    entry.soundGroup = InTable(number) ? kFirstSoundGroup + number : -1;
    entry.next = number == kOpening ? kMenuMainMenu : number == kFinale ? kMenuCredits : kMenuGame;
    return entry;
}

void CutsceneScreen::Load() {
    CutsceneEntry entry = GetEntry(g_cutsceneNumber);
    if (m_sceneResource == nullptr) m_sceneResource = LoadSceneIfPresent(entry.sceneFile);
    if (m_grime == nullptr) {
        TextureHandle* texture = TextureHandle::FromName(kCutsceneGrimeTexture);
        m_grime = Material::CreateFromTexture(texture, kMultiplyBlend);
        if (texture != nullptr) texture->Release();
    }
    if (entry.soundGroup >= 0) LoadSoundGroup(entry.soundGroup);
}

void CutsceneScreen::Start() {
    // Nodes left from an earlier Start are released first, so starting twice without Stop does not
    // leak them.
    ReleaseNodes();
    // Zero is also what makes skipping quick: accept sets m_ended without starting this timer, so
    // Update finds no time left and switches at once. Only a scene that runs to its end gets the
    // closing delay.
    m_endDelay.Start(0.0f);
    SceneResource* scene = m_sceneResource;
    // Both lists are checked before either node is made, so a scene lacking one kind leaves both
    // pointers null and takes the early exit below.
    if (scene != nullptr && scene->modelNodeRecords.Num() > 0 && scene->cameraNodeRecords.Num() > 0) {
        // Both records are of their kind: the lists are filled by record type.
        m_modelNode = static_cast<SceneModelNode*>(SceneNode::CreateFromRecord(scene, scene->modelNodeRecords[0]));
        m_cameraNode = static_cast<SceneCameraNode*>(SceneNode::CreateFromRecord(scene, scene->cameraNodeRecords[0]));
    }
    if (m_modelNode == nullptr) {
        m_startDelay.Start(0.0f);
        m_sceneTime.Start(0.0f);
        // Started and ended together send the first Update straight to the finished end delay, and
        // so to the next screen.
        m_started = true;
        m_ended = true;
        return;
    }
    float length = SceneLength(m_modelNode);
    CutsceneEntry entry = GetEntry(g_cutsceneNumber);
    SoundManager* sound = SoundManager::Instance();
    if (entry.music >= 0 && sound != nullptr) {
        m_musicCue = sound->PlaySound(SoundIdToEvent(entry.music), 1.0f);
        float music = m_musicCue != nullptr ? m_musicCue->GetEvent().GetLength() : 0.0f;
        // A 2 second scene with 3.5 seconds of music lasts 3.5 seconds, so the music is not cut
        // off by a shorter animation.
        if (music > length) length = music;
    }
    // Set here but not counted down until the start delay is over, because Update returns before
    // reaching it. The music has already been requested by then, ahead of the animation.
    m_sceneTime.Start(length);
    m_startDelay.Start(kCutsceneDelay);
    m_started = false;
    m_ended = false;
    SetRichPresence(kCutscenePresence);
}

void CutsceneScreen::Stop() {
    // Cleared before ReleaseNodes, so camera 0 cannot be left holding a node released below.
    if (GameCamera* camera = GetCamera(0)) camera->SetSceneNode(nullptr);
    if (m_musicCue != nullptr) m_musicCue->Stop();
    // The cue belongs to the sound manager's pool: it is stopped and forgotten here, not released.
    m_musicCue = nullptr;
    if (SoundManager* sound = SoundManager::Instance()) sound->FadeOutSounds(0);
    ReleaseNodes();
}

void CutsceneScreen::Unload() {
    if (m_sceneResource != nullptr) m_sceneResource->Release();
    m_sceneResource = nullptr;
    if (m_grime != nullptr) m_grime->Release();
    m_grime = nullptr;
    CutsceneEntry entry = GetEntry(g_cutsceneNumber);
    if (entry.soundGroup >= 0) UnloadSoundGroup(entry.soundGroup);
}

void CutsceneScreen::Update(float dt) {
    // The menu music may have stepped the sound manager this frame already.
    UpdateSoundInStep(dt);
    if (BeatClock* clock = GetGameBeatClock()) clock->Update(dt);
    if (!m_started) {
        // The frame that uses up the delay still returns, the next one starts the animations, and
        // the one after that first steps them. At 60 frames a second, 0.375 seconds is 22.5
        // frames: 23 frames of waiting, the start on the 24th, the first step on the 25th.
        if (m_startDelay.GetRemaining() > 0.0f) {
            m_startDelay.Update(dt);
            return;
        }
        StartAnimations();
        m_started = true;
        return;
    }
    if (!m_ended) {
        m_sceneTime.Update(dt);
        if (m_modelNode != nullptr) m_modelNode->Update(dt);
        if (m_cameraNode != nullptr) m_cameraNode->Update(dt);
        // The exact comparison relies on the timer stopping at zero instead of running below it.
        if (m_sceneTime.GetRemaining() == 0.0f) {
            m_ended = true;
            m_endDelay.Start(kCutsceneDelay);
        }
        // On the frame the scene ends, control falls through, so the end delay already loses that
        // frame's dt.
        if (!m_ended) return;
    }
    m_endDelay.Update(dt);
    if (m_endDelay.GetRemaining() == 0.0f) SwitchToScreen(GetEntry(g_cutsceneNumber).next);
}

void CutsceneScreen::RenderOverlay(bool) {
    // Once m_ended is set neither the scene nor the grime is drawn, so the end delay shows nothing
    // from this screen. During the start delay the scene is drawn, not yet animated.
    if (m_ended || m_modelNode == nullptr || m_cameraNode == nullptr) return;
    {
        ::RenderScene scene;
        scene.SetOverlaySortMode(kOverlaySortMode);
        // Needed before GetWorldMatrix is read below: Update does not step the camera node during
        // the start delay.
        m_cameraNode->UpdateWorldTransform();
        scene.projection = m_cameraNode->projection;
        scene.SetAmbientColor(1.0f, 1.0f, 1.0f, 1.0f);
        scene.Begin(m_cameraNode->GetWorldMatrix());
        m_modelNode->RenderSubtree();
        scene.End();
    }
    if (m_grime == nullptr) return;
    ::RenderScene overlay;
    overlay.ClearLights();
    SetScreenProjection(overlay.projection);
    overlay.Begin(Matrix4::Identity);
    const float screen[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
    DrawQuad(Matrix4::Identity, screen, m_grime, 0xFFFFFFFFu);
    overlay.End();
}

bool CutsceneScreen::OnButtonDown(const InputEvent& event) {
    // A press during the start delay is kept, but that delay still runs out before Update looks at
    // m_ended.
    if (IsKeyMenuAccept(event) || IsKeyMenuBack(event)) m_ended = true;
    return true;
}

bool CutsceneScreen::OnPadButtonDown(const InputEvent& event) {
    if (IsPadMenuAccept(event)) m_ended = true;
    return true;
}

void CutsceneScreen::StartAnimations() {
    PlayAllOnce(m_modelNode);
    if (m_modelNode != nullptr) {
        // Only the first child is covered; bindings on further children are not started here.
        if (m_modelNode->GetChildCount() > 0) PlayAllOnce(m_modelNode->GetChild(0));
        for (int i = 0; i < m_modelNode->GetMaterialCount(); ++i)
            PlayAllOnce(m_modelNode->GetMaterialEntry(i).material);
        PlayAllOnce(m_modelNode->GetSkeleton());
    }
    PlayAllOnce(m_cameraNode);
}

// Clearing the pointers lets both Start and Stop call this without releasing a node twice.
void CutsceneScreen::ReleaseNodes() {
    if (m_modelNode != nullptr) m_modelNode->Release();
    if (m_cameraNode != nullptr) m_cameraNode->Release();
    m_modelNode = nullptr;
    m_cameraNode = nullptr;
}
