#include "tools/mkdata/DemoEnvironment.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoModels.h"

namespace {

// Well inside the sky camera's far plane (1000).
constexpr float kSkyDistance = 500.0f;
constexpr int16_t kMainWorlds = 5;
constexpr int16_t kLevelsPerWorld = 20;

SceneNodeDef Node(const char* name, int type, int parent) {
    SceneNodeDef node;
    node.name = name;
    node.type = type;
    node.parent = parent;
    return node;
}

// The demo box in one colour of its own.
ModelFileDef ColoredBox(const char* name, uint32_t color) {
    ModelFileDef model = DemoModel();
    model.name = name;
    model.materials[0].diffuseColor = color;
    return model;
}

}  // namespace

EnvironmentLibraryDef DemoEnvironmentLibrary() {
    EnvironmentLibraryDef library;
    SceneFileDef& scene = library.scene;
    scene.models.push_back(ColoredBox("sky", kDemoSkyColor));
    scene.nodes.push_back(Node("environment", 1, -1));  // 0

    scene.nodes.push_back(Node("sky", 1, 0));  // 1
    // A thin wall far behind everything, wider and higher than the sky
    // camera's whole view there, so no clear colour shows around the level.
    SceneNodeDef backdrop = Node("backdrop", 2, 1);
    backdrop.flags = 8 | 2;  // moved and scaled
    backdrop.transform[2] = kSkyDistance;
    backdrop.transform[7] = 1400.0f;
    backdrop.transform[8] = 800.0f;
    backdrop.transform[9] = 2.0f;
    backdrop.model.model = 0;
    scene.nodes.push_back(backdrop);  // 2
    SceneNodeDef camera = Node("skyCamera", 4, 1);
    camera.flags = 8;
    camera.transform[2] = -10.0f;
    camera.camera.fovY = 1.0471976f;  // 60 degrees
    camera.camera.aspect = 16.0f / 9.0f;
    camera.camera.zNear = 0.5f;
    camera.camera.zFar = 1000.0f;
    scene.nodes.push_back(camera);  // 3

    scene.nodes.push_back(Node("near", 1, 0));  // 4
    SceneNodeDef sun = Node("sun", 3, 4);
    sun.flags = 16;                 // turned
    sun.transform[3] = 0.3826834f;  // 45 degrees about x
    sun.transform[6] = 0.9238795f;
    sun.light.kind = 3;
    sun.light.castsShadow = true;
    scene.nodes.push_back(sun);  // 5

    // Every level of the main worlds has both, so that none is drawn over
    // the clear colour.
    for (int16_t world = 0; world < kMainWorlds; ++world) {
        for (int16_t level = 0; level < kLevelsPerWorld; ++level) {
            EnvironmentEntryDef far;
            far.world = world;
            far.level = level;
            far.node = 1;
            EnvironmentEntryDef near = far;
            near.variant = 1;
            near.node = 4;
            near.midDistance = 40.0f;
            near.focusZ = 0.0f;
            near.focusRange = 30.0f;
            library.entries.push_back(far);
            library.entries.push_back(near);
        }
    }
    return library;
}

bool WriteDemoEnvironment(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Graphics";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteEnvironmentLibraryFile(dir + "/environmentLibrary.envlib", DemoEnvironmentLibrary(), error);
}
