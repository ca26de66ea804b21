#pragma once
// The level being played: one level (0..19) of one world (0..6). It loads
// the level's challenge file, scene, background and effects, builds the
// level from them (tiles with their bodies and rails, the mid layer, the
// culling trees, the environment), hands every object to the active
// players' beat managers, and owns the boss of a boss level. The current
// world creates, drives and destroys it; beats reach its boss through
// GetBoss. Main thread only.
//
// Order of use: Load; (the resources finish loading); Setup, then Start;
// Step per fixed step and Animate per frame, the three render operations
// every frame; Restart, Finish, Pause and Resume as needed; End, Unload,
// destruction.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "game/levels/AnimatedModel.h"
#include "game/zavuzi/PhysicsUserData.h"

class b2Body;
class ChallengeResource;
class EffectsResource;
class LevelBoss;
class MusicResource;
class RenderScene;
class Resource;
class SceneNode;
class SceneQuadtree;
class SceneResource;
struct EnvironmentEntry;
struct TileInstance;

// The body user data of a placed tile: the shared record first (kind 1, the
// TileInstance as object), then the index of its tile record.
struct TileBodyUserData {
    PhysicsUserData base;
    int32_t tileIndex;
};
static_assert(std::is_standard_layout<TileBodyUserData>::value && offsetof(TileBodyUserData, base) == 0,
              "tile user data must read as a PhysicsUserData");

// One placed tile. Its body points at its user data, so an instance never
// moves while the level is set up.
struct TileInstance {
    AnimatedModel model;     // left unbound; drawn and animated only when bound
    b2Body* body = nullptr;  // the physics world's, or null
    TileBodyUserData userData{};
};

class Challenge {
public:
    // backgroundScene: the world's background scene name, or null; not copied
    // (a static name). Nothing is loaded yet.
    Challenge(int worldIndex, int levelIndex, const char* backgroundScene);
    Challenge(const Challenge&) = delete;
    Challenge& operator=(const Challenge&) = delete;
    // Frees the tile instances, the background model and the boss, if any.
    virtual ~Challenge();

    // Places the beats, resets the players' spawn clocks, copies the file's
    // modified flag into the run records, sets the boss up and clears the
    // level-complete flag.
    virtual void Start();
    // Once per fixed step before the players update; dt in seconds. Empty.
    virtual void Step(float dt);
    // Advances the scene animations by dt seconds (once per frame).
    virtual void Animate(float dt);
    // The boss aborted and deleted, then every beat manager reset.
    virtual void End();
    // The level again from its beginning: the boss's Finish, every active
    // player's beats back before the level's start, the scenes' animations
    // restarted.
    virtual void Finish();
    // Back to a checkpoint; position: x, y, z, w of the restart point.
    virtual void Restart(const float* position);
    // The boss's IsDone; true without a boss.
    virtual bool IsBossDone() const;
    virtual void Pause();
    virtual void Resume();
    // With the "level" pool current: the background scene (when named), the
    // challenge file "Gameplay/Level%d/%d-%d.challenge" and the level scene
    // "Models/Level%d/%d-%d.qzscn" of the world's level folder and level
    // index + 1, the level effects "Effects/Levels/level%d.qzefx" of world
    // index + 1 when a package lists them, and the current world's beat
    // library for every player. A missing challenge file or level scene is
    // the resource manager's fatal error.
    virtual void Load();
    // After the resources have loaded: the environment entries, camera 0,
    // the background model, the level node; with environment 1 the level
    // effects, the mid layer and both culling trees; then the tiles (from
    // the retro library in worlds 5 and 6) and the rails. Fatal "Challenge:
    // bad file <name> (tile <i>: ...)" for a tile number of 0 or beyond its
    // list. Without a challenge resource no tile is placed.
    virtual void Setup();
    // Releases everything Load and Setup made; the worlds' beat libraries go.
    virtual void Unload();
    // The three passes: the background and environment 0 in camera 0's, the
    // mid layer and environment 1 in the mid pass, the near layer (and the
    // debug bodies and rails) in a player's. They draw into the current
    // render scene; the argument is that pass's.
    virtual void RenderLevelScene(RenderScene* renderer);
    virtual void RenderEnvironment(RenderScene* renderer);
    virtual void RenderTiles(int playerIndex, RenderScene* renderer);
    // The boss of a boss level, or null; owned by the challenge.
    virtual LevelBoss* GetBoss() const { return m_boss; }
    // The level's music, which the level music starts with: the challenge
    // file's music when it is of the music type; null for none. Not owned.
    virtual const MusicResource* GetMusic() const;

    // Takes ownership of boss (null for none), deleting any previous one.
    void SetBoss(LevelBoss* boss);
    int GetWorldIndex() const { return m_worldIndex; }
    int GetLevelIndex() const { return m_levelIndex; }
    const char* GetBackgroundSceneName() const { return m_backgroundScene; }
    bool IsLevelComplete() const { return m_levelComplete; }
    void SetLevelComplete(bool complete) { m_levelComplete = complete; }
    // Of the last placed object of type 29 (start) and 30 (end); 0 before.
    float GetStartX() const { return m_startX; }
    float GetStartY() const { return m_startY; }
    float GetEndX() const { return m_endX; }
    float GetEndY() const { return m_endY; }
    // The level's music for the sound manager; null without a resource.
    Resource* GetLevelMusic() const;

    // What Load and Setup made, for the in-game screen and tests; each null
    // when not made.
    ChallengeResource* GetChallengeResource() const { return m_resource; }
    SceneResource* GetLevelScene() const { return m_levelScene; }
    SceneResource* GetBackgroundScene() const { return m_backgroundSceneResource; }
    EffectsResource* GetLevelEffects() const { return m_levelEffects; }
    SceneNode* GetLevelNode() const { return m_levelNode; }
    SceneNode* GetMidNode() const { return m_midNode; }
    SceneQuadtree* GetNearQuadtree() const { return m_nearTree.get(); }
    SceneQuadtree* GetMidQuadtree() const { return m_midTree.get(); }
    AnimatedModel& GetBackgroundModel() { return m_backgroundModel; }
    int GetTileCount() const { return m_tileCount; }
    TileInstance& GetTile(int index) { return m_tiles[index]; }
    // Variant 0 (camera, far scenery) and 1 (near scenery, mid distance).
    EnvironmentEntry* GetEnvironmentEntry(int variant) const { return variant == 0 ? m_environment0 : m_environment1; }

protected:
    void PlaceBeats();
    void PlaceTiles();
    void AttachLevelEffects();
    void SplitMidLayer();
    void DrawTileBodies() const;

    ChallengeResource* m_resource = nullptr;
    const char* m_backgroundScene;
    SceneResource* m_backgroundSceneResource = nullptr;
    AnimatedModel m_backgroundModel;
    SceneResource* m_levelScene = nullptr;
    SceneNode* m_levelNode = nullptr;
    std::unique_ptr<SceneQuadtree> m_nearTree;
    SceneNode* m_midNode = nullptr;
    std::unique_ptr<SceneQuadtree> m_midTree;
    // Sized once at set-up, so that the bodies' user data stays put.
    std::unique_ptr<TileInstance[]> m_tiles;
    int m_tileCount = 0;
    EnvironmentEntry* m_environment0 = nullptr;
    EnvironmentEntry* m_environment1 = nullptr;
    LevelBoss* m_boss = nullptr;
    float m_endX = 0.0f;
    float m_endY = 0.0f;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    bool m_levelComplete = false;
    int m_worldIndex;
    int m_levelIndex;
    EffectsResource* m_levelEffects = nullptr;
};
