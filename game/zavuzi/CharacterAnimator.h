#pragma once
// The run-time side of a character: its model (and an optional second
// model), its animation sets by id, each a list of weighted entries, and the
// Box2D collision body of each entry that has a box. Playing a set picks one
// entry at random by weight (GameRand), starts its clips on the main model's
// channels 0 and 1 and makes its body the only one this animator has made
// active. Owners (the player, the bosses) embed one, fill it from a
// CharacterAnimResource and drive it by set id. There is no blending: a
// switch starts the new clips at once. Main thread only.

#include <box2d/b2_math.h>

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/levels/AnimatedModel.h"
#include "game/zavuzi/PhysicsWorld.h"

class CharacterAnimResource;
class b2Body;
struct Matrix4;
struct PhysicsUserData;

struct AnimEntry {
    struct CollisionBox {
        b2Body* body = nullptr;                       // the physics world's; never destroyed here
        PhysicsRect rect = {0.0f, 0.0f, 0.0f, 0.0f};  // corners in the character's frame
        b2Vec2 centre = b2Vec2(0.0f, 0.0f);           // box centre relative to the body origin
        uint8_t hasBox = 0;
    };

    uint8_t present = 0;        // 1 for every entry of a set
    float weight = 0.0f;        // the weights of a set sum to 1 after Load
    int32_t channel0Clip = -1;  // among the main model's channel 0 clips; -1: none of that name
    int32_t channel1Clip = -1;  // likewise for channel 1
    CollisionBox box;
    uint8_t loop = 0;  // nonzero: the clips loop as their own flags say; zero: once
};

class CharacterAnimator {
public:
    // Empty: no sets, no current entry, unbound models, speed 1.
    CharacterAnimator() = default;
    CharacterAnimator(const CharacterAnimator&) = delete;
    CharacterAnimator& operator=(const CharacterAnimator&) = delete;

    // Binds a clone of the resource's main model and the resource's own
    // second model (shared by every animator of that resource), both scaled
    // by the resource's scale, and adds the resource's sets to those already
    // here; then normalises the weights. The resource must be loaded.
    void Load(const CharacterAnimResource& resource);
    // Plays a weighted random entry of the set: deactivates the current
    // entry's body, then a negative id only drops the current entry (the
    // clips play on) and an id no set has does nothing more (the current
    // entry stays); otherwise draws GameRand() & 1023, starts the chosen
    // entry's channel 0 and 1 clips (once when its loop flag is clear),
    // activates its body and, for a nonzero start frame, moves the active
    // clips of all six channels to that frame.
    void Play(int32_t setId, int32_t startFrame);
    // Advances both models by DeltaToFrames(dt) x speed frames; dt in seconds.
    void Advance(float dt);
    // Places both models' roots at matrix, each keeping its own scale.
    void SetTransform(const Matrix4& matrix);
    // Empties the sets, drops the current entry and releases both models;
    // the bodies are left to the physics world.
    void Clear();

    // The factor on animation time; 1 after construction.
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }

    AnimatedModel& GetModelInstance() { return m_mainModel; }
    AnimatedModel& GetSecondModel() { return m_secondModel; }
    // The main model's channel 0 active clip frame, truncated toward zero.
    int GetCurrentFrame() const;
    // The current entry's body; null without a current entry or body.
    b2Body* GetCurrentBody() const;
    // The current entry's box; fatal without a current entry.
    const PhysicsRect& GetCurrentBoxRect() const;
    const b2Vec2& GetCurrentBoxCentre() const;
    bool HasCurrentBox() const;
    // The current entry, or null.
    const AnimEntry* GetCurrentEntry() const;

    // Entry k of the set; fatal "CharacterAnimator: no entry %d in set %d"
    // when the set does not exist or has no entry k.
    const AnimEntry& GetEntry(int32_t setId, int k) const;
    b2Body* GetEntryBody(int32_t setId, int k) const { return GetEntry(setId, k).box.body; }
    const PhysicsRect& GetEntryBoxRect(int32_t setId, int k) const { return GetEntry(setId, k).box.rect; }
    const b2Vec2& GetEntryBoxCentre(int32_t setId, int k) const { return GetEntry(setId, k).box.centre; }
    bool HasEntryBox(int32_t setId, int k) const { return GetEntry(setId, k).box.hasBox != 0; }
    // Entries of the set; 0 for a set that does not exist.
    int GetEntryCount(int32_t setId) const;

    // A body for every entry with a box, in ascending set id and entry
    // order: PhysicsWorld::CreateInactiveBox on the global world at the
    // origin, on layer (0..3), with userData. Nothing without a world.
    void CreateBodies(int layer, PhysicsUserData* userData);
    // b2Body::SetTransform on every entry body, active or not; angle in radians.
    void SetBodiesTransform(float x, float y, float angle);
    // Forgets every body pointer without touching the bodies (their world has gone).
    void ForgetBodies();

    // Appends an entry to the set (made when the id is new), its clip
    // indices found by name in the main model's channels 0 and 1. The
    // weights are as given until NormaliseWeights.
    void AddEntry(int32_t setId, const char* clipName, float weight, bool loop);
    void AddEntryWithBox(int32_t setId, const char* clipName, float weight, bool loop, const PhysicsRect& rect,
                         const b2Vec2& centre);
    // Divides every set's weights by the set's sum; a set whose weights sum
    // to 0 gets weight 1 on its first entry and 0 on the others instead, so
    // that it plays its first entry.
    void NormaliseWeights();

private:
    struct AnimSet {
        int32_t id;
        DynArray<AnimEntry> entries;  // in the order they were added
    };

    // The index of the set in m_sets, or -1.
    int FindSet(int32_t setId) const;
    AnimEntry& AppendEntry(int32_t setId, const char* clipName, float weight, bool loop);
    AnimEntry* CurrentEntry();
    const AnimEntry& RequireCurrent() const;

    DynArray<AnimSet> m_sets;  // ascending id
    // The current entry by place, which stays valid while entries are added.
    int m_currentSet = -1;
    int m_currentEntry = -1;
    AnimatedModel m_mainModel;
    AnimatedModel m_secondModel;
    float m_speed = 1.0f;
};
