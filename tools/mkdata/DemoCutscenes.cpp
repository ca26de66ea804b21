/*
 * Builds seven short scenes from one template and writes them with the grime texture. A scene
 * differs from the others only in its file name and its last frame, which sets the length of the
 * curve and of both clips. Nodes, models, curves and clips refer to each other by index, so the
 * order in which they are added is part of the data.
 */
#include "tools/mkdata/DemoCutscenes.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Image.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr int kCutsceneCount = 7;
constexpr float kSceneRate = 60.0f;
constexpr int kGrimeWidth = 64;
constexpr int kGrimeHeight = 32;

// The first and last numbers have names of their own, the rest are levels: 0 gives
// "Opening.qzscn", 3 gives "Level3.qzscn" and 6 gives "Finale.qzscn".
std::string CutsceneFile(int number) {
    if (number == 0) return "Opening.qzscn";
    if (number == kCutsceneCount - 1) return "Finale.qzscn";
    return "Level" + std::to_string(number) + ".qzscn";
}

// True when the directory exists afterwards, whether it was made now or before; *error is set only
// on failure.
bool MakeDir(const std::string& dir, std::string* error) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) *error = "cannot create " + dir;
    return !created;
}

}  // namespace

// Frames count from 0, so last frame 119 means 120 frames, two seconds at 60 a second, and 239
// means four.
int DemoCutsceneLastFrame(int number) { return number == 0 ? 119 : 239; }

SceneFileDef DemoCutscene(int number) {
    const int last = DemoCutsceneLastFrame(number);
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    scene.hasAnimation = true;
    AnimCurveDef rise;
    rise.endFrame = last;
    // Climbs a quarter of a unit over the whole scene, whatever its length.
    rise.keys = {{0, 0.0f}, {last, 0.25f}};
    scene.animation.curves.push_back(rise);
    AnimClipDef bones;
    bones.name = "performance";
    bones.type = 5;
    bones.length = last;
    bones.framesPerSecond = kSceneRate;
    // One bone left at its defaults; the clip is there for its length.
    bones.bones.push_back(AnimBoneDef());
    scene.animation.clips.push_back(bones);
    AnimClipDef move;
    move.name = "rise";
    move.type = 3;
    move.length = last;
    move.framesPerSecond = kSceneRate;
    // Position channel 1 is y, and it takes curve 0, the rise added above.
    move.track.position[1] = 0;
    scene.animation.clips.push_back(move);

    SceneNodeDef top;
    // Becomes node 0, the parent of the box and the camera.
    top.name = "cutscene";
    scene.nodes.push_back(top);

    SceneNodeDef box;
    box.name = "box";
    box.type = 2;
    box.parent = 0;
    box.model.model = 0;
    box.anims = {{0, 11}, {1, 1}};
    scene.nodes.push_back(box);

    // Two units in front of the box along -z, looking down +z at it.
    SceneNodeDef camera;
    camera.name = "camera";
    camera.type = 4;
    camera.parent = 0;
    camera.flags = 8;  // has translation
    // The flag above goes with this value: it marks the node as having a translation.
    camera.transform[2] = -2.0f;
    camera.camera.fovY = 1.0471976f;  // 60 degrees
    camera.camera.aspect = 16.0f / 9.0f;
    camera.camera.zNear = 0.5f;
    camera.camera.zFar = 50.0f;
    scene.nodes.push_back(camera);
    return scene;
}

TextureFileDef DemoCutsceneGrime() {
    Image image(kGrimeWidth, kGrimeHeight, ImageFormat::Rgba8, true);
    for (int y = 0; y < kGrimeHeight; ++y)
        for (int x = 0; x < kGrimeWidth; ++x) {
            // An even width has no single middle column, so the scratch takes the two on either
            // side of the centre, 31 and 32 of 64.
            bool scratch = x == kGrimeWidth / 2 - 1 || x == kGrimeWidth / 2;
            image.SetPixel(x, y, scratch ? PackColor(40, 36, 32, 255) : PackColor(255, 255, 255, 255));
        }
    TextureFileDef def;
    def.format = 1;
    def.width = kGrimeWidth;
    def.height = kGrimeHeight;
    def.levels.push_back(RawLevel(image));
    return def;
}

bool WriteDemoCutscenes(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Models/Cutscenes";
    if (!MakeDir(dir, error) || !MakeDir(outDir + "/Textures", error)) return false;
    // Stops at the first scene that fails; the grime is written only after all seven.
    for (int number = 0; number < kCutsceneCount; ++number)
        if (!WriteSceneFile(dir + "/" + CutsceneFile(number), DemoCutscene(number), error)) return false;
    return WriteTextureFile(outDir + "/Textures/mainMenuGrime.qztex", DemoCutsceneGrime(), error);
}
