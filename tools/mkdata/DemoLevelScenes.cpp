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
    if (x != 0.0f || y != 0.0f || z != 0.0f) node.flags |= 8;  // has translation
    if (scale != 1.0f) {
        node.flags |= 2;  // has scale
        node.transform[7] = node.transform[8] = node.transform[9] = scale;
    }
    return node;
}

}  // namespace

SceneFileDef DemoLevelSceneOneOne() {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    scene.nodes.push_back(Node("level1-1", 1, -1));
    scene.nodes.push_back(Node("scenery", 1, 0));
    scene.nodes.push_back(Node("ground", 2, 1, 24.0f, -1.0f, 0.0f));
    scene.nodes.push_back(Node("mid_hills", 2, 1, 20.0f, 2.0f, 30.0f, 4.0f));
    scene.nodes.push_back(Node("MID_clouds", 2, 1, 32.0f, 8.0f, 35.0f, 3.0f));
    scene.nodes.push_back(Node("tower", 2, 1, 44.0f, 6.0f, 60.0f, 6.0f));
    scene.nodes.push_back(Node("markers", 1, 0));
    return scene;
}

SceneFileDef DemoCloudBackground() {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    scene.nodes.push_back(Node("cloud_bg", 2, -1, 0.0f, 20.0f, 200.0f, 40.0f));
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
    return WriteSceneFile(dir + "/1-1.qzscn", DemoLevelSceneOneOne(), error) &&
           WriteSceneFile(dir + "/cloud_bg.qzscn", DemoCloudBackground(), error);
}
