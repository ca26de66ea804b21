// Reference nodes through the resource manager: the referenced scene loads
// with the referring one, its top node's children move under the reference
// node in their order, scenes that reference each other neither keep each
// other alive nor recurse, and the sixth nested instantiation is fatal.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneReferenceNode.h"
#include "tests/engine/scene/SceneFileTestSupport.h"

namespace {

// A room whose top node sits at x = 5 with three children; the records of
// the children are not in child order of the file, but of their records.
SceneFileDef Room() {
    SceneFileDef def;
    SceneNodeDef top = PlainNode("room", -1);
    top.transform[0] = 5.0f;
    top.flags = kSceneNodeHasTranslation;
    def.nodes = {top, PlainNode("chair", 0), PlainNode("cushion", 1), PlainNode("table", 0), PlainNode("lamp", 0)};
    return def;
}

SceneFileDef House() {
    SceneFileDef def;
    SceneNodeDef living = ReferenceNode("living", 0, "Scenes/room.qzscn");
    living.transform[1] = 1.0f;
    living.flags = kSceneNodeHasTranslation;
    def.nodes = {PlainNode("house", -1), living};
    return def;
}

// A scene whose only child refers to the named scene.
SceneFileDef Referring(const std::string& scene) {
    SceneFileDef def;
    def.nodes = {PlainNode("top", -1), ReferenceNode("ref", 0, scene)};
    return def;
}

std::string ChildNames(const SceneNode* node) {
    std::string names;
    for (int i = 0; i < node->GetChildCount(); ++i) names += std::string(i ? " " : "") + node->GetChild(i)->GetName();
    return names;
}

// The chain of scenes "Scenes/s0.qzscn" to sN, each referring to the next;
// the last is plain.
std::vector<std::pair<std::string, SceneFileDef>> Chain(int last) {
    std::vector<std::pair<std::string, SceneFileDef>> files;
    for (int i = 0; i < last; ++i)
        files.push_back(
            {"Scenes/s" + std::to_string(i) + ".qzscn", Referring("Scenes/s" + std::to_string(i + 1) + ".qzscn")});
    SceneFileDef end;
    end.nodes = {PlainNode("end", -1), PlainNode("bottom", 0)};
    files.push_back({"Scenes/s" + std::to_string(last) + ".qzscn", end});
    return files;
}

}  // namespace

TEST(SceneReferenceNode, ContentMovesUnderTheNodeInItsOrder) {
    SceneDataDir data({{"Scenes/room.qzscn", Room()}, {"Scenes/house.qzscn", House()}});
    SceneResource* house = data.LoadAndWait("Scenes/house.qzscn");
    ASSERT_EQ(house->referencedScenes.Num(), 1);
    SceneResource* room = house->referencedScenes[0];
    EXPECT_EQ(house->IsReady(), room->loaded == 1);  // ready only once the room is
    data.Pump();
    EXPECT_EQ(room->loaded, 1);
    EXPECT_TRUE(house->IsReady());

    SceneNode* top = SceneNode::CreateFromRecord(house, house->GetNodeRecords());
    ASSERT_EQ(top->GetChildCount(), 1);
    SceneNode* living = top->GetChild(0);
    ASSERT_EQ(living->GetObjectType(), kSceneObjectReference);
    EXPECT_STREQ(static_cast<SceneReferenceNode*>(living)->GetSceneName(), "Scenes/room.qzscn");
    EXPECT_EQ(ChildNames(living), "chair table lamp");
    EXPECT_EQ(ChildNames(living->GetChild(0)), "cushion");
    EXPECT_EQ(living->GetChild(0)->GetParent(), living);
    EXPECT_EQ(living->GetChild(0)->refCount, 1);
    EXPECT_EQ(top->FindByName("room"), nullptr);  // the referenced top node is discarded
    // The node's own record gives its transform, not the room's top node.
    living->UpdateWorldTransform();
    EXPECT_EQ(living->GetWorldMatrix().m[12], 0.0f);
    EXPECT_EQ(living->GetWorldMatrix().m[13], 1.0f);

    // A clone holds the content once, without instantiating it again.
    SceneNode* clone = static_cast<SceneNode*>(living->Clone());
    EXPECT_EQ(ChildNames(clone), "chair table lamp");
    EXPECT_STREQ(static_cast<SceneReferenceNode*>(clone)->GetSceneName(), "Scenes/room.qzscn");
    clone->Release();
    top->Release();
    house->Release();
}

TEST(SceneReferenceNode, ScenesThatReferToEachOtherAreFreedAndReady) {
    SceneDataDir data({{"Scenes/self.qzscn", Referring("Scenes/self.qzscn")},
                       {"Scenes/a.qzscn", Referring("Scenes/b.qzscn")},
                       {"Scenes/b.qzscn", Referring("Scenes/a.qzscn")}});
    SceneResource* self = data.LoadAndWait("Scenes/self.qzscn");
    EXPECT_TRUE(self->referencedScenes.IsEmpty());
    EXPECT_TRUE(self->IsReady());
    EXPECT_EQ(self->refCount, 1);
    ResourceId selfId = self->id;
    self->Release();
    EXPECT_EQ(ResourceManager::GetResource(selfId), nullptr);

    SceneResource* a = data.LoadAndWait("Scenes/a.qzscn");
    data.Pump();
    ASSERT_EQ(a->referencedScenes.Num(), 1);
    SceneResource* b = a->referencedScenes[0];
    EXPECT_EQ(b->loaded, 1);
    EXPECT_TRUE(b->referencedScenes.IsEmpty());  // the way back to a is not held
    EXPECT_TRUE(a->IsReady());
    EXPECT_TRUE(b->IsReady());
    ResourceId bId = b->id;
    a->Release();
    EXPECT_EQ(ResourceManager::GetResource(bId), nullptr);
}

TEST(SceneReferenceNode, FiveNestedInstantiationsAreAllowed) {
    SceneDataDir data(Chain(5));
    SceneResource* first = data.LoadAndWait("Scenes/s0.qzscn");
    data.Pump();
    SceneNode* top = SceneNode::CreateFromRecord(first, first->GetNodeRecords());
    SceneNode* bottom = top->FindByName("bottom");
    ASSERT_NE(bottom, nullptr);
    int depth = 0;
    for (SceneNode* node = bottom; node->GetParent() != nullptr; node = node->GetParent()) ++depth;
    EXPECT_EQ(depth, 6);  // five reference nodes and the bottom node
    top->Release();
    first->Release();
}

TEST(SceneReferenceNodeFatal, TheSixthNestedInstantiationStops) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, SceneFileDef>> files;
        const char* first;
    } cases[] = {
        {"chain of six", Chain(6), "Scenes/s0.qzscn"},
        {"itself", {{"Scenes/self.qzscn", Referring("Scenes/self.qzscn")}}, "Scenes/self.qzscn"},
        {"a and b",
         {{"Scenes/a.qzscn", Referring("Scenes/b.qzscn")}, {"Scenes/b.qzscn", Referring("Scenes/a.qzscn")}},
         "Scenes/a.qzscn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            SceneDataDir data(c.files);
            SceneResource* first = data.LoadAndWait(c.first);
            SceneNode::CreateFromRecord(first, first->GetNodeRecords());
        });
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_NE(r.out.find("SceneReferenceNode: exceeded depth limit"), std::string::npos) << r.out;
    }
}

TEST(SceneReferenceNodeFatal, AReferenceToAnotherTypeStops) {
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        SceneDataDir data({{"Scenes/odd.qzscn", Referring("Anims/walk.qzanim")}}, {{"Anims/walk.qzanim", ""}});
        data.LoadAndWait("Scenes/odd.qzscn");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("SceneResource: bad file odd.qzscn (reference Anims/walk.qzanim is not a scene)"),
              std::string::npos)
        << r.out;
}
