/*
 * Describes two small scenes, the level's scenery and the sky's clouds, and writes them as scene
 * files. Nodes form a flat list in which each names its parent by index, with -1 for none, so the
 * push order fixes the tree. Both scenes draw on the one demo model, which the clouds recolour.
 */
#include "tools/mkdata/DemoLevelScenes.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoModels.h"

namespace {

SceneNodeDef Node(const char* name, int type, int parent, float x = 0.0f, float y = 0.0f, float z = 0.0f,
                  float scale = 1.0f) {
    SceneNodeDef node;
    node.name = name;
    node.type = type;
    node.parent = parent;
    node.transform[0] = x;
    node.transform[1] = y;
    node.transform[2] = z;
    // A transform part is flagged only when it differs from the default, so the flags tell which
    // values were set.
    if (x != 0.0f || y != 0.0f || z != 0.0f) node.flags |= 8;  // has translation
    if (scale != 1.0f) {
        node.flags |= 2;  // has scale
        // One factor for all three axes; uneven scales are set by the caller, as for the clouds.
        node.transform[7] = node.transform[8] = node.transform[9] = scale;
    }
    return node;
}

}  // namespace

SceneFileDef DemoLevelSceneOneOne() {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    // Index 0, the parent of "scenery" (index 1) and "markers"; the four model nodes hang from 1.
    scene.nodes.push_back(Node("level1-1", 1, -1));
    scene.nodes.push_back(Node("scenery", 1, 0));
    scene.nodes.push_back(Node("ground", 2, 1, 24.0f, -1.0f, 0.0f));
    scene.nodes.push_back(Node("mid_hills", 2, 1, 20.0f, 2.0f, 30.0f, 4.0f));
    scene.nodes.push_back(Node("MID_clouds", 2, 1, 32.0f, 8.0f, 35.0f, 3.0f));
    scene.nodes.push_back(Node("tower", 2, 1, 44.0f, 6.0f, 60.0f, 6.0f));
    scene.nodes.push_back(Node("markers", 1, 0));
    return scene;
}

// Two flat clouds high in the sky camera's view, left and right of the
// level's banner and clear of the HUD; the second is placed in the first's
// frame.
SceneFileDef DemoCloudBackground() {
    SceneFileDef scene;
    ModelFileDef cloud = DemoModel();
    cloud.name = "cloud";
    // Changes this scene's copy of the model, not the level's.
    cloud.materials[0].diffuseColor = kDemoCloudColor;
    scene.models.push_back(cloud);
    SceneNodeDef west = Node("cloud_bg", 2, -1, -168.0f, 72.0f, 200.0f);
    west.flags |= 2;  // has scale
    west.transform[7] = 68.0f;
    west.transform[8] = 17.0f;
    west.transform[9] = 4.0f;
    scene.nodes.push_back(west);
    // The offset is multiplied by the parent's scale: 4.95 * 68 = 336.6 puts it at x 168.6, nearly
    // mirroring -168, and -0.57 * 17 = -9.7 sets it a little lower, at about y 62.3.
    SceneNodeDef east = Node("cloud_east", 2, 0, 4.95f, -0.57f, 0.0f);
    east.flags |= 4 | 2;  // inherits the first cloud's scale, has its own
    // Only x is stretched, to 1.2 * 68 = 81.6 in all.
    east.transform[7] = 1.2f;
    scene.nodes.push_back(east);
    return scene;
}

bool WriteDemoLevelScenes(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Models/Level1";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // If the first write fails the second is not tried, so the error describes the first failure.
    return WriteSceneFile(dir + "/1-1.qzscn", DemoLevelSceneOneOne(), error) &&
           WriteSceneFile(dir + "/cloud_bg.qzscn", DemoCloudBackground(), error);
}
