/*
 * Turns the level code's requests into calls on the physics world and the player cameras,
 * converting box and vertex types on the way. The world and the camera are looked up at each call,
 * so one bridge object serves while they come and go. Two member arrays hold the conversions and
 * are overwritten by the next call, so calls must not overlap.
 */
#include "game/zavuzi/LevelPlayBridge.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <type_traits>

#include "engine/math/Spline.h"
#include "game/levels/LevelPlayServices.h"
#include "game/levels/LevelRails.h"
#include "game/levels/TileLibrary.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"

// The level's tags are read by the probes and the contact listener as body tags.
static_assert(std::is_standard_layout<RailContactTag>::value && sizeof(RailContactTag) == sizeof(PhysicsUserData) &&
                  offsetof(RailContactTag, kind) == offsetof(PhysicsUserData, kind) &&
                  offsetof(RailContactTag, path) == offsetof(PhysicsUserData, object),
              "a rail tag must read as a PhysicsUserData");
// Equal layout alone is not enough: code that reads the tag as a PhysicsUserData tells a rail by
// its kind value, so the two constants must match.
static_assert(kRailContactKind == kPhysicsRail, "rail bodies carry the rail kind");

namespace {

class LevelPlayBridge : public LevelPlayServices {
public:
    b2Body* CreateTileBody(float x, float y, const TileBox* boxes, int count, void* tag) override {
        PhysicsWorld* world = GetPhysicsWorld();
        // Without a world the caller gets null and must cope with having no body.
        if (world == nullptr) return nullptr;
        m_boxes.SetNum(count);
        for (int i = 0; i < count; ++i)
            m_boxes[i] = PhysicsBox{boxes[i].centreX, boxes[i].centreY, boxes[i].halfWidth, boxes[i].halfHeight};
        return world->CreateTileBody(b2Vec2(x, y), m_boxes.Data(), count, static_cast<PhysicsUserData*>(tag));
    }

    b2Body* CreateRailBody(const PathSpline& path, void* tag) override {
        PhysicsWorld* world = GetPhysicsWorld();
        if (world == nullptr) return nullptr;
        return world->CreateSplineChain(&path, static_cast<PhysicsUserData*>(tag));
    }

    void GetRailVertices(const b2Body* rail, DynArray<Vector4>* out) override {
        ::GetRailVertices(rail, &m_vertices);
        // The caller's array is replaced, not added to; z and w are 0 because the physics is flat.
        out->Empty();
        for (const b2Vec2& v : m_vertices) out->Append(Vector4(v.x, v.y, 0.0f, 0.0f));
    }

    float GetCameraX(int playerIndex) override {
        const GameCamera* camera = GetPlayerCamera(playerIndex);
        return camera != nullptr ? camera->GetViewPosition().x : 0.0f;
    }

private:
    DynArray<PhysicsBox> m_boxes;
    DynArray<b2Vec2> m_vertices;
};

LevelPlayBridge g_bridge;

}  // namespace

void InstallLevelPlayServices() { SetLevelPlayServices(&g_bridge); }

void RemoveLevelPlayServices() { SetLevelPlayServices(nullptr); }
