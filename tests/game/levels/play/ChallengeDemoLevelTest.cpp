// The demo level that mkdata writes, loaded and set up as the in-game screen
// does, against Mesa (its models need the renderer): the scenery splits at
// the demo environment's mid distance, the background binds, the tiles and
// rails are placed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/EffectsResource.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/SceneQuadtree.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class ChallengeDemoLevelTest : public DemoDataTest {};

// Joins the names of the direct children in child order with single spaces, so one comparison
// checks count, order and names: two children give "scenery markers". Grandchildren are left out,
// and a node without children gives "".
std::string Names(const SceneNode* node) {
    std::string names;
    for (int i = 0; i < node->GetChildCount(); ++i)
        names += std::string(i > 0 ? " " : "") + node->GetChild(i)->GetName();
    return names;
}

}  // namespace

TEST_F(ChallengeDemoLevelTest, TheDemoLevelLoadsAndSetsUpWithItsMidLayer) {
    const std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // Set-up runs from resource types to worlds to the managers and lists a level fills; the
        // teardown at the end goes back through it in reverse, so nothing outlives what it was
        // built on.
        SceneResource::RegisterType();
        EffectsResource::RegisterType();
        RegisterBeatLibraryResourceType();
        RegisterGameResourceTypes();
        InitEnvironmentLibrary();
        CreateWorlds();
        SetCurrentWorldIndex(0);
        CreateCameras();
        CreateBeatManagers();
        CreatePhysicsWorld();
        InstallLevelPlayServices();
        CreateLevelRailList();
        {
            // The inner block destroys the challenge before the rail list, physics world and beat
            // managers go. Its world index matches the current world chosen above.
            Challenge challenge(0, 0, GetWorldBackgroundScene(0));
            challenge.Load();
            // Setup builds from what Load asked for, so the loads are pumped in between.
            PumpLoads();
            challenge.Setup();
            GL_CHECK(challenge.GetLevelNode() != nullptr);
            GL_CHECK(Names(challenge.GetLevelNode()) == "scenery markers");
            // The split seen from both sides: ground alone stays under scenery, while the other
            // three hang from the mid node in the order checked below.
            GL_CHECK(Names(challenge.GetLevelNode()->GetChild(0)) == "ground");
            GL_CHECK(challenge.GetMidNode() != nullptr);
            GL_CHECK(Names(challenge.GetMidNode()) == "mid_hills MID_clouds tower");
            GL_CHECK(challenge.GetNearQuadtree()->GetItemSet() != nullptr);
            GL_CHECK(challenge.GetBackgroundModel().GetRoot() != nullptr);
            GL_CHECK_EQ(challenge.GetTileCount(), 5);
            GL_CHECK(challenge.GetTile(0).body != nullptr);
            // The list was created empty for this test, so the one rail comes from the level.
            GL_CHECK_EQ(GetLevelRailList()->GetCount(), 1);
            // End undoes Setup and Unload undoes Load, hence this order.
            challenge.End();
            challenge.Unload();
        }
        DestroyLevelRailList();
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        DestroyBeatManagers();
        DestroyCameras();
        DestroyWorlds();
        // The index is global and would otherwise still say 0 after the worlds are destroyed.
        SetCurrentWorldIndex(-1);
        ShutdownEnvironmentLibrary();
        ReleaseGameResources();
        UnregisterBeatLibraryResourceType();
        EffectsResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
