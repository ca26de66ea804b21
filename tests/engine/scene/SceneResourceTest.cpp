// Scene files from the project's writer: the tables and lists of the
// resource, trees built from records in any order, animation bindings,
// embedded scenes, and the fatal errors of bad files.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/math/Transform.h"
#include "engine/render/RenderLight.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneLight.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/FatalChild.h"

namespace {

// Children named before their parents: "leaf" (1), "eye" (4) and "last"
// (6) hang under "arm" (2), which comes after "leaf".
SceneFileDef Household() {
    SceneFileDef def;
    def.nodes.push_back(PlainNode("top", -1));
    def.nodes.push_back(PlainNode("leaf", 2));
    SceneNodeDef arm = PlainNode("arm", 0);
    arm.flags = kSceneNodeHasTranslation | kSceneNodeHasRotation | kSceneNodeHasScale;
    // Position, then rotation as a quaternion, a quarter turn about z, then scale: the order in
    // which the tree test takes the ten floats apart.
    const float transform[10] = {1, 2, 3, 0, 0, 0.70710678f, 0.70710678f, 2, 2, 2};
    for (int i = 0; i < 10; ++i) arm.transform[i] = transform[i];
    def.nodes.push_back(arm);
    SceneNodeDef lamp = PlainNode("lamp", 0);
    // The numeric types in these records select the class that is built: 3 gives a SceneLight, 4 a
    // SceneCameraNode and 5 a SceneEnvironmentNode.
    lamp.type = 3;
    // Kind 2 becomes a spot light, whose range is taken from spotRange.
    lamp.light.kind = 2;
    lamp.light.rangeOrCone = 0.7f;
    lamp.light.spotRange = 20.0f;
    lamp.light.innerCone = 0.9f;
    def.nodes.push_back(lamp);
    SceneNodeDef eye = PlainNode("eye", 2);
    eye.type = 4;
    eye.camera.fovY = 0.8f;
    eye.camera.zFar = 70.0f;
    def.nodes.push_back(eye);
    SceneNodeDef air = PlainNode("air", 0);
    air.type = 5;
    air.environment.fogStart = 10.0f;
    air.environment.fogEnd = 50.0f;
    def.nodes.push_back(air);
    def.nodes.push_back(PlainNode("last", 2));
    def.lightMasks = {3, 5};
    return def;
}

// A looping auto-play transform clip and a visibility clip.
AnimFileDef TwoClips() {
    AnimFileDef anim;
    AnimCurveDef ramp;
    ramp.endFrame = 10;
    ramp.keys = {{0, 0.0f}, {10, 10.0f}};
    anim.curves = {ramp};
    AnimClipDef move;
    move.name = "move";
    move.type = 3;
    move.flags = kAnimClipLoop | kAnimClipAutoPlay;
    move.length = 10;
    // Curve 0 drives x, so x equals the frame number along the ramp.
    move.track.position[0] = 0;
    AnimClipDef show;
    show.name = "show";
    // This clip has no auto-play flag, so once bound it waits to be started.
    show.type = 6;
    show.length = 10;
    show.sampled.frames = {0};
    show.sampled.values = std::string("\x01", 1);
    anim.clips = {move, show};
    return anim;
}

SceneFileDef Animated() {
    SceneFileDef def = Household();
    def.hasAnimation = true;
    def.animation = TwoClips();
    // Each pair is a clip index and an animation type, all on "leaf". Clip 0 is named twice on
    // purpose, to show that references of one type end up in one binding.
    def.nodes[1].anims = {{0, kAnimTransform}, {1, kAnimVisibility}, {0, kAnimTransform}};
    return def;
}

// Byte offset of a node record in a scene file: the word at 32 holds the start of the table, and
// each record takes 112 bytes, so record 3 starts 336 bytes into it. Callers add a field's offset
// to reach it, such as 56 for the type or 60 for the parent index. The index is not checked
// against the table.
size_t NodeRecord(const std::string& bytes, int index) { return WordAt(bytes, 32) + 112 * static_cast<size_t>(index); }

// Joins the names of the direct children with single spaces, in child order, so one comparison
// checks both membership and order. A node without children gives an empty string.
std::string ChildNames(const SceneNode* node) {
    std::string names;
    for (int i = 0; i < node->GetChildCount(); ++i) names += std::string(i ? " " : "") + node->GetChild(i)->GetName();
    return names;
}

}  // namespace

TEST_F(SceneFileTest, ChildRecordsBeforeTheirParentsBuildTheRightTree) {
    std::string bytes = SceneBytes(Household());
    SceneResource* scene = LoadSceneBytes(bytes);
    EXPECT_EQ(scene->loaded, 1);
    EXPECT_EQ(scene->GetLoadFlags(), 1u);
    EXPECT_TRUE(scene->IsReady());
    EXPECT_EQ(scene->animation, nullptr);
    EXPECT_EQ(scene->dataSize, bytes.size());
    EXPECT_NE(scene->data, reinterpret_cast<const uint8_t*>(bytes.data()));  // a copy of its own
    // A lower bound, since the resource may account for more than the copied file.
    EXPECT_GE(scene->sizes[kResourceMemoryMain], static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(scene->GetNodeCount(), 7);
    // GetNodeIndex undoes GetNodeRecord.
    EXPECT_EQ(scene->GetNodeIndex(scene->GetNodeRecord(4)), 4);
    // The camera list points into the node records and is filled at load, before a tree exists;
    // "eye" is record 4.
    ASSERT_EQ(scene->cameraNodeRecords.Num(), 1);
    EXPECT_EQ(scene->cameraNodeRecords[0], scene->GetNodeRecord(4));
    EXPECT_TRUE(scene->modelNodeRecords.IsEmpty());
    ASSERT_EQ(scene->lightMasks.Num(), 2);
    EXPECT_EQ(scene->lightMasks[1], 5u);

    SceneNode* top = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());
    EXPECT_STREQ(top->GetName(), "top");
    // Siblings keep the order of their records: 2, 3 and 5 here, and 1, 4 and 6 under "arm". That
    // "leaf" comes before its parent changes nothing.
    EXPECT_EQ(ChildNames(top), "arm lamp air");
    SceneNode* arm = top->GetChild(0);
    EXPECT_EQ(ChildNames(arm), "leaf eye last");
    EXPECT_EQ(arm->GetChild(0)->GetParent(), arm);
    EXPECT_EQ(arm->GetChild(0)->refCount, 1);  // the child list holds the only reference
    // The whole value is compared although the node is dirty, so the dirty state must not show up
    // in GetFlags.
    EXPECT_EQ(arm->GetFlags(),
              static_cast<uint32_t>(kSceneNodeHasTranslation | kSceneNodeHasRotation | kSceneNodeHasScale));
    Transform expected(Vector4(1, 2, 3, 0), Quaternion(0, 0, 0.70710678f, 0.70710678f), Vector4(2, 2, 2, 0));
    Matrix4 fileMatrix;
    expected.ToMatrix(fileMatrix);
    // The record's transform goes into the file matrix with its scale, leaving the local matrix
    // for the game's own changes.
    EXPECT_TRUE(MatrixNear(arm->GetFileMatrix(), fileMatrix));
    EXPECT_TRUE(arm->IsDirty());

    const uint32_t types[] = {kSceneObjectNode, kSceneObjectLight, kSceneObjectEnvironment};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(top->GetChild(i)->GetObjectType(), types[i]);
    SceneLight* lamp = static_cast<SceneLight*>(top->GetChild(1));
    // The kind is asserted first because the cast below is valid for a spot light alone. The casts
    // of the camera and the light node rest on a type check in the same way.
    ASSERT_EQ(lamp->GetLight()->GetKind(), kSpotLight);
    EXPECT_EQ(static_cast<SpotLight*>(lamp->GetLight())->GetRange(), 20.0f);
    ASSERT_EQ(arm->GetChild(1)->GetObjectType(), kSceneObjectCamera);
    EXPECT_FLOAT_EQ(static_cast<SceneCameraNode*>(arm->GetChild(1))->projection.zFar, 70.0f);
    EXPECT_EQ(static_cast<SceneEnvironmentNode*>(top->GetChild(2))->fogEnabled, 1u);

    // Any record builds its own subtree.
    SceneNode* part = SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(2));
    // A second, separate instance built from the record of "arm". It has a reference of its own
    // and is released apart from the first tree.
    EXPECT_EQ(ChildNames(part), "leaf eye last");
    part->Release();
    top->Release();
    scene->Release();
}

TEST_F(SceneFileTest, AnimReferencesBindClipsOfTheEmbeddedAnimation) {
    std::string bytes = SceneBytes(Animated());
    SceneResource* scene = LoadSceneBytes(bytes);
    ASSERT_NE(scene->animation, nullptr);
    EXPECT_EQ(scene->animation->loaded, 1);
    // The embedded animation is a resource in its own right, owned by the scene that contains it.
    EXPECT_EQ(scene->animation->GetOwner(), scene);
    EXPECT_TRUE(scene->IsReady());

    // Built as the top of its own tree, so the transform of "arm" does not enter the world matrix
    // read below.
    SceneNode* leaf = SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(1));
    ASSERT_EQ(leaf->bindings.Num(), 2);  // two references of one type share a binding
    AnimBinding* move = leaf->FindAnimBinding(kAnimTransform);
    ASSERT_NE(move, nullptr);
    // Both references to clip 0 are kept; a binding does not drop duplicates.
    EXPECT_EQ(move->GetClipCount(), 2);
    EXPECT_EQ(move->GetClip(0), scene->animation->clips[0]);
    EXPECT_TRUE(move->player.IsPlaying());  // auto-play starts as the tree is built
    // The visibility clip is bound as well, but nothing started it.
    EXPECT_FALSE(leaf->IsAnimPlaying(kAnimVisibility));
    EXPECT_TRUE(leaf->HasAnyAnim());
    // The animated transform replaces the file transform: x follows the ramp.
    leaf->Update(5.0f / 30.0f);
    leaf->UpdateWorldTransform();
    // 5/30 s at 30 frames per second is frame 5, where the ramp is 5.
    EXPECT_NEAR(leaf->GetWorldMatrix().m[12], 5.0f, 1e-3f);

    // The tree keeps its clips after the scene is gone.
    scene->Release();
    // Nothing is expected of the result. The update has to run on clips that the tree alone now
    // keeps alive.
    leaf->Update(1.0f / 30.0f);
    leaf->Release();
}

TEST_F(SceneFileTest, EmbeddedScenesReadTheOwnersBytes) {
    std::string block;
    std::string error;
    // The block is built for position 100 because its offsets count from the start of the
    // container, not of the block. Putting it anywhere else would make them point to the wrong
    // bytes.
    ASSERT_TRUE(BuildSceneData(Animated(), 100, &block, &error)) << error;
    const std::string container = std::string(100, '\0') + block;
    // The embedded scene reads straight from this string, so the string has to outlive it and must
    // not be changed meanwhile.
    const uint8_t* base = reinterpret_cast<const uint8_t*>(container.data());
    SceneResource* owner = LoadSceneBytes(SceneBytes(Household()), "owner.qzscn");
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    // The last entry of the stack becomes the owner of what is loaded next, so the owner goes on
    // before the embedded scenes are loaded and comes off once they are done.
    owners.Append(owner->id);

    SceneResource* scene = SceneResource::LoadEmbedded(base + 100, base, container.size());
    EXPECT_EQ(scene->loaded, 1);
    EXPECT_EQ(scene->GetOwner(), owner);
    EXPECT_STREQ(scene->GetName(), "tmp");
    EXPECT_EQ(scene->data, base + 100);  // not copied
    // A size of 0 goes with borrowed bytes; the copy below reports the size of its block instead.
    EXPECT_EQ(scene->dataSize, 0u);
    ASSERT_NE(scene->animation, nullptr);
    EXPECT_EQ(scene->animation->clips.Num(), 2);
    // The copy still gets the container's base, which its offsets are counted from, though it
    // keeps just the block.
    SceneResource* copy = SceneResource::LoadEmbeddedCopy(base + 100, base, container.size());
    EXPECT_NE(copy, scene);  // a second embedded scene of one parse has an id of its own
    EXPECT_NE(copy->data, base + 100);
    EXPECT_EQ(copy->dataSize, block.size());
    SceneNode* top = SceneNode::CreateFromRecord(copy, copy->GetNodeRecords());
    EXPECT_EQ(ChildNames(top->GetChild(0)), "leaf eye last");
    top->Release();

    // The owner parsed again meets the live scenes under the same ids.
    owner->GetDatabaseRecord()->cursor = 0;
    // With the owner's cursor back at 0, the first load asks for the first id again. The scene
    // under that id is still alive, so it is returned instead of a new one.
    SceneResource* again = SceneResource::LoadEmbedded(base + 100, base, container.size());
    EXPECT_EQ(again, scene);
    // One reference from the first load and one from this one, so both pointers are released.
    EXPECT_EQ(scene->refCount, 2);
    again->Release();
    scene->Release();
    copy->Release();
    owners.RemoveIndex(owners.Num() - 1);
    owner->Release();
}

TEST_F(SceneFileTest, ABadEmbeddedSceneIsNamedByTheFileBeingParsed) {
    std::string block;
    std::string error;
    ASSERT_TRUE(BuildSceneData(Animated(), 100, &block, &error)) << error;
    // The word at 36 of the block's own header is the node count. It is patched before the 100
    // bytes of padding go in front; in the container it sits at 136.
    const std::string container = std::string(100, '\0') + PatchU32(block, 36, 0);
    ExpectFatalRun(
        [&] {
            // The owner is made inside the callback, because the fatal run has to find it on the
            // owner stack. An embedded scene is itself called "tmp", which would not tell a reader
            // which file is bad.
            SceneResource* owner = LoadSceneBytes(SceneBytes(Household()), "owner.qzscn");
            ResourceManager::GetOwnerStack().Append(owner->id);
            const uint8_t* base = reinterpret_cast<const uint8_t*>(container.data());
            SceneResource::LoadEmbedded(base + 100, base, container.size());
        },
        "SceneResource: bad file owner.qzscn (no node records)");
}

TEST(SceneFileFatal, BadFilesStopWithTheirMessages) {
    // One intact file with nodes, a light and animation. Each case damages a copy of it, so its
    // message can be traced to that damage.
    const std::string good = SceneBytes(Animated());
    // Where the light data of "lamp" starts, read from its record; the kind lies 28 bytes in.
    size_t lampData = WordAt(good, NodeRecord(good, 3) + 108);
    // Where the animation references of "leaf" start. Each begins with a 16-bit clip index
    // followed by a 16-bit type, so the cases patch +0 for a missing clip and +2 for a wrong type.
    size_t leafRefs = WordAt(good, NodeRecord(good, 1) + 48);
    // The trailing number in many messages is the node's index. With seven nodes, parent 7 is the
    // first index out of range. Giving node 2 the parent 1 closes the loop 1, 2, 1, which is
    // reported for node 1, the first one on it. The "version before size" case damages both fields
    // to fix the order of the checks: the version is judged before the size is used.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"version", PatchU32(good, 4, 103), "SceneResource: version mismatch (103 != 104)"},
        {"version before size", PatchU32(PatchU32(good, 4, 7), 12, 0xFFFFFFF0u),
         "SceneResource: version mismatch (7 != 104)"},
        {"size past the bytes", PatchU32(good, 12, static_cast<uint32_t>(good.size() + 1)),
         "SceneResource: bad file test.qzscn (scene size outside the data)"},
        {"short header", good.substr(0, 40), "SceneResource: bad file test.qzscn (header outside the data)"},
        {"node table", PatchU32(good, 36, 0x01000000u), "SceneResource: bad file test.qzscn (node records)"},
        {"no nodes", PatchU32(good, 36, 0), "SceneResource: bad file test.qzscn (no node records)"},
        {"node type", PatchU16(good, NodeRecord(good, 5) + 56, 9), "SceneNode: invalid object type 9"},
        {"light kind", PatchU16(good, lampData + 28, 7), "SceneLight: invalid light type 7"},
        {"parent out of range", PatchU16(good, NodeRecord(good, 6) + 60, 7),
         "SceneResource: bad file test.qzscn (node parent index 6)"},
        {"own parent", PatchU16(good, NodeRecord(good, 6) + 60, 6),
         "SceneResource: bad file test.qzscn (node parent chain loops 6)"},
        {"parents in a loop", PatchU16(good, NodeRecord(good, 2) + 60, 1),
         "SceneResource: bad file test.qzscn (node parent chain loops 1)"},
        {"name without end", std::string(good).replace(NodeRecord(good, 2), 48, std::string(48, 'x')),
         "SceneResource: bad file test.qzscn (node name without terminator 2)"},
        {"light data outside", PatchU32(good, NodeRecord(good, 3) + 108, static_cast<uint32_t>(good.size() - 8)),
         "SceneResource: bad file test.qzscn (light data outside the data 3)"},
        {"anim refs outside", PatchU32(good, NodeRecord(good, 1) + 52, 0x40000000u),
         "SceneResource: bad file test.qzscn (anim references outside the data 1)"},
        {"missing clip", PatchU16(good, leafRefs, 5),
         "SceneResource: bad file test.qzscn (anim reference to a missing clip 1)"},
        {"clip of another type", PatchU16(good, leafRefs + 2, kAnimVisibility + 8),
         "SceneResource: bad file test.qzscn (anim reference to a clip of another type 1)"},
        {"no animation", PatchU32(good, 56, 0),
         "SceneResource: bad file test.qzscn (anim reference without animation data 1)"},
        {"animation outside", PatchU32(good, 56, static_cast<uint32_t>(good.size())),
         "SceneResource: bad file test.qzscn (animation data outside the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each bad load ends in a fatal error, so it runs through the helper and the loop can go
        // on to the next case.
        ExpectSceneFatal([&] { LoadSceneBytes(c.bytes); }, c.message);
    }
}

TEST(SceneFileWriterTest, RefusesWhatTheReaderWouldRefuse) {
    // Limits sit right at the edge: a name of 48 characters leaves no room for the terminator in
    // its 48-byte field, and clip 2 is the first index past two clips.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they change the
        // definition passed to them.
        void (*breakIt)(SceneFileDef&);
    } cases[] = {
        {"no nodes", [](SceneFileDef& d) { d.nodes.clear(); }},
        {"node type 7", [](SceneFileDef& d) { d.nodes[1].type = 7; }},
        {"parent out of range", [](SceneFileDef& d) { d.nodes[1].parent = 7; }},
        {"long name", [](SceneFileDef& d) { d.nodes[1].name = std::string(48, 'n'); }},
        {"light kind 4", [](SceneFileDef& d) { d.nodes[3].light.kind = 4; }},
        {"clip out of range", [](SceneFileDef& d) { d.nodes[1].anims[0].clip = 2; }},
        {"anims without animation", [](SceneFileDef& d) { d.hasAnimation = false; }},
        {"model index", [](SceneFileDef& d) { d.nodes[1].type = 2; }},
        {"empty reference", [](SceneFileDef& d) { d.nodes[1].type = 6; }},
        {"light mask index",
         [](SceneFileDef& d) {
             // The household has no materials, so one is added first. Its index 2 is the first
             // past the two light masks.
             d.materials.push_back(SceneMaterialDef());
             d.materials[0].lightMaskIndex = 2;
         }},
        {"bone parent",
         [](SceneFileDef& d) {
             d.skeletons.push_back(SceneSkeletonDef());
             d.skeletons[0].bones.resize(1);
             // The single bone names itself as its parent.
             d.skeletons[0].bones[0].parent = 0;
         }},
    };
    std::string bytes;
    std::string error;
    // The unbroken definition has to be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(BuildSceneFile(Animated(), &bytes, &error)) << error;
    for (const Case& c : cases) {
        // A fresh definition for each case, so that breakages do not pile up.
        SceneFileDef def = Animated();
        c.breakIt(def);
        // Emptied so that the text checked below must come from this call.
        error.clear();
        EXPECT_FALSE(BuildSceneFile(def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}
