#pragma once
// What the level code needs of the play layer (the physics world and the
// player cameras), which sits above it: tile bodies, rail bodies, a rail
// body's vertices and where a player's camera is. The play layer installs
// its implementation at start-up (game/zavuzi/LevelPlayBridge.h); bodies
// are its Box2D bodies, opaque here. Main thread only.

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"

class PathSpline;
class b2Body;
struct TileBox;

class LevelPlayServices {
public:
    virtual ~LevelPlayServices() = default;

    // A static body at (x, y) of count boxes (count >= 1) in its frame, with
    // tag as its user data: level geometry, friction 0.2, category 1, mask
    // 0xFFFF. Null while there is no physics world.
    virtual b2Body* CreateTileBody(float x, float y, const TileBox* boxes, int count, void* tag) = 0;
    // A static rail body along the path, touched from both sides, with tag
    // (which reads as a body tag: kind first, then the object) as its user
    // data. Null while there is no physics world or for a path too short.
    virtual b2Body* CreateRailBody(const PathSpline& path, void* tag) = 0;
    // The vertices (x, y, 0, 0) of a rail body in path order into out
    // (emptied first); nothing for a null body.
    virtual void GetRailVertices(const b2Body* rail, DynArray<Vector4>* out) = 0;
    // World x of the view of that player's camera.
    virtual float GetCameraX(int playerIndex) = 0;
};

// Null: no physics for the levels (tiles and rails get no bodies).
void SetLevelPlayServices(LevelPlayServices* services);
LevelPlayServices* GetLevelPlayServices();
