/*
 * Describes a small scene in memory and writes it as a scene file. A top node carries the box, the
 * light and the camera as its children. Nodes refer to their parent, and the box to its model, by
 * position in the scene's lists, so the order of the pushes matters.
 */
#include "tools/mkdata/DemoScenes.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoModels.h"

SceneFileDef DemoScene() {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    // Pushed first so that it has index 0, which the other nodes give as their parent.
    SceneNodeDef top;
    top.name = "demo";
    scene.nodes.push_back(top);

    SceneNodeDef box;
    box.name = "box";
    box.type = 2;
    box.parent = 0;
    // Index into scene.models, where the demo model is the sole entry.
    box.model.model = 0;
    scene.nodes.push_back(box);

    SceneNodeDef light;
    light.name = "light";
    light.type = 3;
    light.parent = 0;
    light.flags = 8;  // has translation
    light.transform[1] = 3.0f;
    light.transform[2] = -2.0f;
    light.light.kind = 1;
    light.light.rangeOrCone = 20.0f;
    light.light.intensity = 1.0f;
    scene.nodes.push_back(light);

    // Three units in front of the box along -z, looking down +z at it.
    SceneNodeDef camera;
    camera.name = "camera";
    camera.type = 4;
    camera.parent = 0;
    camera.flags = 8;
    camera.transform[2] = -3.0f;
    camera.camera.fovY = 1.0471976f;  // 60 degrees
    // The shape of a 1280 x 720 picture.
    camera.camera.aspect = 16.0f / 9.0f;
    camera.camera.zNear = 0.5f;
    camera.camera.zFar = 50.0f;
    scene.nodes.push_back(camera);
    return scene;
}

bool WriteDemoScenes(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Scenes";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteSceneFile(dir + "/demo.qzscn", DemoScene(), error);
}
