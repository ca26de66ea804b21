// Environment libraries written with the project's writer and loaded as the
// resource manager loads them: the entries and their nodes, the shadow
// light, what a bad file ends in, and the depth-of-field parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "authoring/EnvironmentLibraryWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/RenderLight.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/PostEffects.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"

namespace {

// The parent is an index into the same node list, with -1 for the root. The type is the file's
// number: 1 for a plain node, 3 for a light, 4 for a camera.
SceneNodeDef Node(const std::string& name, int type, int parent) {
    SceneNodeDef node;
    node.name = name;
    node.type = type;
    node.parent = parent;
    return node;
}

// Kind 1 is a point light and kind 3 a directional one.
SceneNodeDef Light(const std::string& name, int parent, int kind, bool castsShadow) {
    SceneNodeDef light = Node(name, 3, parent);
    light.light.kind = kind;
    light.light.castsShadow = castsShadow;
    return light;
}

// The mid distance is ten times the node index, so a value read from the wrong entry shows up: the
// entry of node 4 has 40. World and level are signed 16-bit values in the file, the variant is
// unsigned.
EnvironmentEntryDef Entry(int world, int level, int variant, int node) {
    EnvironmentEntryDef entry;
    entry.world = static_cast<int16_t>(world);
    entry.level = static_cast<int16_t>(level);
    entry.variant = static_cast<uint16_t>(variant);
    entry.node = static_cast<int16_t>(node);
    entry.midDistance = 10.0f * static_cast<float>(node);
    entry.focusZ = -1.5f;
    entry.focusRange = 25.0f;
    return entry;
}

// Scenery without models, so no renderer is needed:
//   0 top
//   1 "sky": a plain node (2, with a shadow light below it), a camera (3)
//     and another camera (10)
//   4 "near": a point light that casts shadows, a directional one that
//     does not, then one that does (7, "sun", with one more below it)
//   9 "bare", nothing below
EnvironmentLibraryDef TestLibrary() {
    // Parents and entries use positions in this list, so a node inserted in the middle shifts the
    // numbers of those behind it. New nodes go at the end, as "otherCamera" and "deepSun" do.
    EnvironmentLibraryDef library;
    std::vector<SceneNodeDef>& nodes = library.scene.nodes;
    nodes.push_back(Node("top", 1, -1));
    nodes.push_back(Node("sky", 1, 0));
    nodes.push_back(Node("cloud", 1, 1));
    nodes.push_back(Node("skyCamera", 4, 1));
    nodes.push_back(Node("near", 1, 0));
    nodes.push_back(Light("lamp", 4, 1, true));
    nodes.push_back(Light("moon", 4, 3, false));
    nodes.push_back(Light("sun", 4, 3, true));
    nodes.push_back(Light("inner", 7, 3, true));
    nodes.push_back(Node("bare", 1, 0));
    nodes.push_back(Node("otherCamera", 4, 1));
    nodes.push_back(Light("deepSun", 2, 3, true));
    // The fourth entry repeats the key 0, 0, 0 of the first with another node, to show which one
    // Find returns. The last has a negative world and level, and its node is itself a light.
    library.entries = {Entry(0, 0, 0, 1), Entry(0, 0, 1, 4), Entry(2, 19, 0, 9), Entry(0, 0, 0, 9),
                       Entry(-1, -2, 1, 7)};
    return library;
}

std::string Bytes(const EnvironmentLibraryDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildEnvironmentLibraryFile(def, &bytes, &error)) << error;
    return bytes;
}

// The library of the bytes under name, loaded with itself on the owner stack.
EnvironmentLibrary* LoadLibraryBytes(const std::string& bytes, const char* name = "test.envlib") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    auto* library = new EnvironmentLibrary(MakeResourceId(kEnvironmentLibraryResourceType, database.GetIndex(record)));
    // Wrap takes a writable pointer, hence the cast. The bytes are passed without a copy of their
    // own here, so they have to outlive the Load call.
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    // The library's id lies on top of the owner stack while its contents load and is taken off
    // right after, so the stack is left as it was found.
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(library->id);
    library->Load(data);
    owners.RemoveIndex(owners.Num() - 1);
    data->Release();
    return library;
}

// Gives each test in this process an empty database and clears it afterwards. The fatal runs call
// Init for themselves.
class EnvironmentLibraryTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

}  // namespace

TEST_F(EnvironmentLibraryTest, AWrittenLibraryLoadsItsEntriesInFileOrder) {
    // Loaded from bytes that are scribbled over and freed right afterwards,
    // as the shared read buffer is reused.
    auto bytes = std::make_unique<std::string>(Bytes(TestLibrary()));
    EnvironmentLibrary* library = LoadLibraryBytes(*bytes);
    // Overwriting before freeing makes a pointer kept into the old bytes read 0xAA, where freed
    // memory might by chance still hold the right values.
    bytes->assign(bytes->size(), '\xAA');
    bytes.reset();

    EXPECT_EQ(library->loaded, 1);
    const DynArray<EnvironmentEntry>& entries = library->GetEntries();
    ASSERT_EQ(entries.Num(), 5);
    struct Want {
        const char* node;
        int world, level, variant;
        const char* camera;
    };
    // In file order. "sky" has two cameras below it and the first is expected; the other entry
    // nodes have no camera child, so their cameraNode is null.
    const Want want[] = {{"sky", 0, 0, 0, "skyCamera"},
                         {"near", 0, 0, 1, nullptr},
                         {"bare", 2, 19, 0, nullptr},
                         {"bare", 0, 0, 0, nullptr},
                         {"sun", -1, -2, 1, nullptr}};
    for (int i = 0; i < entries.Num(); ++i) {
        SCOPED_TRACE(i);
        const EnvironmentEntry& entry = entries[i];
        EXPECT_STREQ(entry.sceneNode->GetName(), want[i].node);
        // Stored as 0xFFFF and 0xFFFE in 16 bits, -1 and -2 would come back as 65535 and 65534 if
        // read as unsigned.
        EXPECT_EQ(entry.world, want[i].world) << "sign-extended";
        EXPECT_EQ(entry.level, want[i].level);
        EXPECT_EQ(entry.variant, want[i].variant);
        if (want[i].camera == nullptr) {
            EXPECT_EQ(entry.cameraNode, nullptr);
        } else {
            ASSERT_NE(entry.cameraNode, nullptr);
            EXPECT_STREQ(entry.cameraNode->GetName(), want[i].camera) << "the first camera child";
        }
    }
    EXPECT_EQ(entries[1].midDistance, 40.0f);
    EXPECT_EQ(entries[1].focusZ, -1.5f);
    EXPECT_EQ(entries[1].focusRange, 25.0f);
    // The children are "cloud", "skyCamera" and "otherCamera"; "deepSun" hangs below "cloud" and
    // is not counted.
    EXPECT_EQ(entries[0].sceneNode->GetChildCount(), 3) << "the entry's whole subtree";

    // The first of a key wins; a key without an entry gives null.
    EXPECT_EQ(library->Find(0, 0, 0), &entries[0]);
    EXPECT_EQ(library->Find(2, 19, 0), &entries[2]);
    EXPECT_EQ(library->Find(-1, -2, 1), &entries[4]);
    EXPECT_EQ(library->Find(0, 1, 0), nullptr);
    // The world and level exist but the variant does not: all three parts of the key have to
    // match.
    EXPECT_EQ(library->Find(2, 19, 1), nullptr);

    // The shadow light: a directional light that casts shadows, a direct child.
    RenderLight* sun = entries[1].FindShadowLight();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetKind(), kDirectionalLight);
    // Child 2 of "near" is "sun". Child 0, "lamp", casts shadows but is a point light, and child
    // 1, "moon", is directional but casts none, so both conditions are needed to get past them.
    EXPECT_EQ(sun, static_cast<SceneLight*>(entries[1].sceneNode->GetChild(2))->GetLight());
    EXPECT_EQ(entries[0].FindShadowLight(), nullptr) << "a grandchild is not looked at";
    EXPECT_EQ(entries[2].FindShadowLight(), nullptr);
    // This entry's node is "sun" itself, a light that would qualify. The search starts with the
    // children, so it returns "inner".
    EXPECT_EQ(entries[4].FindShadowLight(), static_cast<SceneLight*>(entries[4].sceneNode->GetChild(0))->GetLight());

    // Nothing is compared here; Animate has to get through entries with and without a camera or
    // children. The cast is needed because GetEntries hands out const entries.
    for (int i = 0; i < entries.Num(); ++i) const_cast<EnvironmentEntry&>(entries[i]).Animate(0.5f);
    library->Release();
}

TEST_F(EnvironmentLibraryTest, ALibraryWithoutEntriesStillLoadsItsScene) {
    EnvironmentLibraryDef def = TestLibrary();
    def.entries.clear();
    EnvironmentLibrary* library = LoadLibraryBytes(Bytes(def));
    EXPECT_EQ(library->loaded, 1);
    EXPECT_EQ(library->GetEntries().Num(), 0);
    library->Release();
    // The scene is read all the same: a broken one is fatal.
    std::string broken = Bytes(def);
    // The scene's own version sits at a fixed distance from the scene offset stored in the library
    // header, so that offset is read first. The library header itself stays valid.
    SetU32(broken, GetU32(broken, kEnvironmentSceneAt) + kSceneVersionAt, 1);
    ExpectFatalRun(
        [&] {
            ResourceManager::GetDatabase().Init(64);
            LoadLibraryBytes(broken);
        },
        "SceneResource: version mismatch (1 != 104)");
}

// A version other than 109 is found before anything else is looked at.
TEST_F(EnvironmentLibraryTest, AnotherVersionIsAMismatchFoundFirst) {
    std::string bytes = Bytes(TestLibrary());
    SetU32(bytes, kEnvironmentVersionAt, 108);
    // With the count and scene offset ruined as well, a check made before the version check would
    // end in a different message.
    SetU32(bytes, kEnvironmentEntryCountAt, 0xFFFFFFFFu);
    SetU32(bytes, kEnvironmentSceneAt, 0xFFFFFFFFu);
    // Eight bytes still hold the version but not the whole header, so the version has to be
    // compared before the header size is checked.
    for (size_t size : {bytes.size(), size_t{8}}) {
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(64);
                LoadLibraryBytes(bytes.substr(0, size));
            },
            "EnvironmentLibrary: version mismatch (108 != 109)");
    }
}

// Each damaged header, table or index names the class, the file and what
// does not fit; a count whose product with the entry size wraps is one.
TEST_F(EnvironmentLibraryTest, BadFilesEndInAClearFatalError) {
    const std::string good = Bytes(TestLibrary());
    const size_t entries = GetU32(good, kEnvironmentEntriesAt);
    // An entry takes 20 bytes, and the table's start is taken from the good file's header.
    auto entryField = [&](int entry, size_t field) { return entries + 20 * static_cast<size_t>(entry) + field; };
    // The scene has nodes 0 to 11, so 12 is the first index beyond it. Below, 0xFFFF is -1 in the
    // signed field and must be refused too, although -1 is a valid parent in a node.
    std::string nodeBeyond = PatchU16(good, entryField(3, kEnvironmentEntryNodeAt), 12);
    std::string nodeNegative = PatchU16(good, entryField(0, kEnvironmentEntryNodeAt), 0xFFFF);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string prefix = "EnvironmentLibrary: bad file test.envlib (";
    // Five entries need 100 bytes and the moved table has 30 left. 0x0CCCCCCD x 20 is 2^32 + 4,
    // which wraps to 4 and would seem to fit. A scene offset equal to the file size leaves no byte
    // for the scene. With offset 0 the library's own header is read as a scene, so its 109 turns
    // up as the scene version.
    const std::vector<Case> cases = {
        {"short header", good.substr(0, 20), prefix + "header)"},
        {"no version", good.substr(0, 6), prefix + "header)"},
        {"entry table past the end", PatchU32(good, kEnvironmentEntriesAt, static_cast<uint32_t>(good.size() - 30)),
         prefix + "entry table)"},
        {"entry count x 20 wraps", PatchU32(good, kEnvironmentEntryCountAt, 0x0CCCCCCDu), prefix + "entry table)"},
        {"scene past the end", PatchU32(good, kEnvironmentSceneAt, static_cast<uint32_t>(good.size())),
         prefix + "scene offset)"},
        {"scene at the header", PatchU32(good, kEnvironmentSceneAt, 0), "SceneResource: version mismatch (109 != 104)"},
        {"node beyond the scene", nodeBeyond, prefix + "node index of entry 3)"},
        {"negative node", nodeNegative, prefix + "node index of entry 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(64);
                LoadLibraryBytes(c.bytes);
            },
            c.message);
    }
}

TEST(PostEffectParams, DepthAndBrightnessParameters) {
    struct DepthCase {
        float range;
        float inverse;
    };
    // The fourth value is 1 / range with the range held at 0.01 or more: 0.005, 0 and -5 all give
    // 1 / 0.01 = 100, so a zero range cannot divide by zero. There is no upper limit within these
    // cases, as 1e6 gives 1e-6.
    for (const DepthCase& c : std::vector<DepthCase>{{30.0f, 1.0f / 30.0f},
                                                     {0.01f, 100.0f},
                                                     {0.0f, 100.0f},
                                                     {-5.0f, 100.0f},
                                                     {0.005f, 100.0f},
                                                     {1e6f, 1e-6f}}) {
        SetDepthOfFieldParams(0.5f, 200.0f, 12.0f, c.range);
        const float* depth = GetDepthOfFieldParams();
        // The first three values are passed through as they are.
        EXPECT_EQ(depth[0], 0.5f);
        EXPECT_EQ(depth[1], 200.0f);
        EXPECT_EQ(depth[2], 12.0f);
        EXPECT_FLOAT_EQ(depth[3], c.inverse) << "range " << c.range;
    }
    struct BrightnessCase {
        float scale, offset;
        float want[4];
    };
    // Scale and offset are each raised to the power 2.2: 0.8^2.2 = 0.61207, 2^2.2 = 4.59479 and
    // 0.5^2.2 = 0.21764, while 0 and 1 stay the same. The wanted values are rounded, hence the
    // tolerance. The last two components stay 0.
    for (const BrightnessCase& c : std::vector<BrightnessCase>{
             {1.0f, 0.0f, {1, 0, 0, 0}}, {0.8f, 0.0f, {0.61207f, 0, 0, 0}}, {2.0f, 0.5f, {4.59479f, 0.21764f, 0, 0}}}) {
        SetBrightnessParams(c.scale, c.offset);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(GetBrightnessParams()[i], c.want[i], 1e-4f) << c.scale << ", " << c.offset << " [" << i << "]";
    }
}
