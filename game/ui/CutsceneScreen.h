#pragma once
// The cutscene screen (id 6, no menu file): one animated scene file seen
// through its own camera, a piece of music, and a full-screen grime texture
// multiplied over it; then the next screen. The caller picks the cutscene
// with SetCutscene before switching here:
//   0       "Models/Cutscenes/Opening.qzscn", music 216, sound group 29, then the main menu
//   1 .. 5  "Models/Cutscenes/Level<n>.qzscn", music 216 + n, group 29 + n, then the game
//   6       "Models/Cutscenes/Finale.qzscn", music 222, group 35, then the credits
// any other number plays its "Level<n>" file without music or group and
// goes on to the game. Main thread only.

#include "engine/core/CountdownTimer.h"
#include "game/ui/MenuScreen.h"

class Material;
class SceneCameraNode;
class SceneModelNode;
class SceneResource;
class SoundCue;

// One row of the cutscene table.
struct CutsceneEntry {
    char sceneFile[64];
    int music;       // sound id; -1 for none
    int soundGroup;  // slot; -1 for none
    MenuId next;
};

// The delays before and after the scene (seconds).
constexpr float kCutsceneDelay = 0.375f;
constexpr const char* kCutsceneGrimeTexture = "Textures/mainMenuGrime.qztex";

class CutsceneScreen : public MenuScreen {
public:
    CutsceneScreen() : MenuScreen(kMenuCutscene) {}
    // Releases nothing: the screen object outlives the renderer and the
    // resources, and a scene loaded early but never shown is left at exit.
    ~CutsceneScreen() override = default;

    // The number the next visit plays.
    static void SetCutscene(int number);
    static int GetCutscene();
    static CutsceneEntry GetEntry(int number);

    void Init() override {}
    void Shutdown() override {}
    // Once per hold: the scene (requested without waiting; none when the
    // data lack its file), the grime material and the sound group. A second
    // Load takes nothing again.
    void Load() override;
    // With a scene: its first model and camera nodes, the music, and the
    // scene time (the longer of the scene and the music), after the start
    // delay. Without one (or a scene lacking either node) it moves on at once.
    void Start() override;
    // Detaches camera 0's scene node, stops the music and every pooled
    // sound, releases the nodes.
    void Stop() override;
    // Releases the scene and the grime, unloads the sound group.
    void Unload() override;
    // The sound manager and the game beat clock, then the start delay, the
    // scene and the end delay, each on its own timer; then the next screen.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The scene under the grime quad, until the scene has ended.
    void RenderOverlay(bool smallView) override;
    // Space, Return, Escape and the pad's accept end the scene; every key
    // and button counts as handled.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;

    bool IsStarted() const { return m_started; }
    bool IsEnded() const { return m_ended; }
    const CountdownTimer& GetSceneTime() const { return m_sceneTime; }
    SceneResource* GetSceneResource() const { return m_sceneResource; }
    SceneModelNode* GetModelNode() const { return m_modelNode; }
    SceneCameraNode* GetCameraNode() const { return m_cameraNode; }
    Material* GetGrime() const { return m_grime; }
    SoundCue* GetMusicCue() const { return m_musicCue; }

private:
    // Every binding of anim types 0 to 11 of the model node, its first
    // child, its materials and skeleton, and the camera node, once from frame 0.
    void StartAnimations();
    void ReleaseNodes();

    SceneResource* m_sceneResource = nullptr;
    SceneCameraNode* m_cameraNode = nullptr;
    SceneModelNode* m_modelNode = nullptr;
    Material* m_grime = nullptr;
    CountdownTimer m_startDelay;
    CountdownTimer m_sceneTime;
    CountdownTimer m_endDelay;
    bool m_started = false;
    bool m_ended = false;
    SoundCue* m_musicCue = nullptr;  // a pool cue
};
