// The character animator on a rig file loaded without a renderer, against
// a scripted random source: the entries a load makes and their weights,
// the weighted pick at its boundaries, plays of no set and of an unknown
// one, the loop flag and start frames, advancing by step time and speed,
// the entry bodies in a real Box2D world, and (against Mesa, for the
// materials) a start frame on the material channels.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <deque>
#include <string>

#include "engine/anim/AnimBinding.h"
#include "engine/math/Matrix4.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/game/zavuzi/CharacterAnimTestKit.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

std::deque<int32_t> g_draws;

int32_t ScriptedRand() {
    int32_t r = g_draws.empty() ? 0 : g_draws.front();
    if (!g_draws.empty()) g_draws.pop_front();
    return r;
}

// Set 2: "run" and "sprint" weighted 3 : 1 from two records, each with its
// own box. Set 5: "blink" (a channel 1 clip only). Set 7: two clips of
// weight 0. Set 8: "jump" of weight 0 before "kick" of weight 1, "jump"
// played once. Set 9: "kick", looping by the entry.
CharanimFileDef AnimatorFile() {
    CharanimFileDef file = RigFile();
    file.clips = {RigClipRecord("run", 3.0f),     RigClipRecord("blink", 1.0f), RigClipRecord("sprint", 1.0f),
                  RigClipRecord("missing", 0.0f), RigClipRecord("jump", 0.0f),  RigClipRecord("jump", 0.0f, 0),
                  RigClipRecord("kick", 1.0f)};
    file.sets = {RigBoxSet(2, 0, 1, 0.5f, 1.0f, 1.0f, 2.0f),
                 RigSet(5, 1, 1),
                 RigBoxSet(2, 2, 1, 0.0f, 2.0f, 2.0f, 1.0f),
                 RigSet(7, 3, 2),
                 RigSet(8, 5, 2),
                 RigSet(9, 6, 1)};
    file.secondNode = 1;
    file.scale = 0.5f;
    return file;
}

class CharacterAnimatorTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        g_draws.clear();
        m_previous = SetGameRandomSource(ScriptedRand);
        m_resource = LoadCharanimBytes(CharanimBytes(AnimatorFile()));
        m_animator.Load(*m_resource);
    }
    void TearDown() override {
        m_animator.Clear();
        m_resource->Release();
        SetGameRandomSource(m_previous);
        SceneFileTest::TearDown();
    }

    void PlayWithDraw(int32_t set, int32_t draw, int32_t startFrame = 0) {
        g_draws.push_back(draw);
        m_animator.Play(set, startFrame);
    }
    bool IsCurrent(int32_t set, int k) const { return m_animator.GetCurrentEntry() == &m_animator.GetEntry(set, k); }
    const AnimPlayer& BonePlayer() {
        return m_animator.GetModelInstance().GetRoot()->GetSkeleton()->FindAnimBinding(kAnimBones)->player;
    }

    GameRandomSource m_previous = nullptr;
    CharacterAnimResource* m_resource = nullptr;
    CharacterAnimator m_animator;
};

bool SameRect(const PhysicsRect& r, float x0, float y0, float x1, float y1) {
    return r.x0 == x0 && r.y0 == y0 && r.x1 == x1 && r.y1 == y1;
}

}  // namespace

TEST_F(CharacterAnimatorTest, LoadMakesOneEntryPerClipWithWeightsNormalisedPerSet) {
    // Two records of set 2 form one set, in record order, each with its own box.
    ASSERT_EQ(m_animator.GetEntryCount(2), 2);
    EXPECT_FLOAT_EQ(m_animator.GetEntry(2, 0).weight, 0.75f);
    EXPECT_FLOAT_EQ(m_animator.GetEntry(2, 1).weight, 0.25f);
    EXPECT_TRUE(SameRect(m_animator.GetEntryBoxRect(2, 0), 0.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_EQ(m_animator.GetEntryBoxCentre(2, 0).x, 0.0f);
    EXPECT_EQ(m_animator.GetEntryBoxCentre(2, 0).y, 1.0f);
    EXPECT_TRUE(SameRect(m_animator.GetEntryBoxRect(2, 1), -1.0f, 1.5f, 1.0f, 2.5f));
    EXPECT_EQ(m_animator.GetEntryBoxCentre(2, 1).y, 2.0f);
    EXPECT_TRUE(m_animator.HasEntryBox(2, 1));
    EXPECT_FALSE(m_animator.HasEntryBox(5, 0));
    // A set of weight 0 in all keeps a whole weight on its first entry.
    EXPECT_EQ(m_animator.GetEntry(7, 0).weight, 1.0f);
    EXPECT_EQ(m_animator.GetEntry(7, 1).weight, 0.0f);

    struct Clips {
        int32_t set;
        int k;
        int channel0;
        int channel1;
    } const clips[] = {{2, 0, 0, 0}, {2, 1, 1, -1}, {5, 0, -1, 1}, {7, 0, -1, -1}, {8, 1, 3, -1}};
    for (const Clips& c : clips) {
        EXPECT_EQ(m_animator.GetEntry(c.set, c.k).channel0Clip, c.channel0) << "set " << c.set << " entry " << c.k;
        EXPECT_EQ(m_animator.GetEntry(c.set, c.k).channel1Clip, c.channel1) << "set " << c.set << " entry " << c.k;
        EXPECT_EQ(m_animator.GetEntry(c.set, c.k).present, 1);
    }

    // The main model is a scaled copy; the second is the resource's own node, shared.
    SceneModelNode* root = m_animator.GetModelInstance().GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, m_resource->mainModel);
    EXPECT_EQ(root->GetScale().x, 0.5f);
    EXPECT_EQ(m_resource->secondModel->GetScale().y, 0.5f);
    {
        CharacterAnimator other;
        other.Load(*m_resource);
        EXPECT_EQ(m_resource->secondModel->refCount, 3);
    }
    EXPECT_EQ(m_resource->secondModel->refCount, 2);

    m_animator.Clear();
    EXPECT_EQ(m_animator.GetEntryCount(2), 0);
    EXPECT_EQ(m_animator.GetModelInstance().GetRoot(), nullptr);
    EXPECT_EQ(m_resource->secondModel->refCount, 1);
}

TEST_F(CharacterAnimatorTest, ThePickWalksTheWeightsWithTenBitsOfTheDraw) {
    struct Pick {
        int32_t set;
        int32_t draw;
        int expected;
    } const picks[] = {
        {2, 0, 0},   {2, 768, 0},                             // 0.75 - 0.75 is exactly 0: no longer above it
        {2, 769, 1}, {2, 1023, 1}, {2, 0x7FFFFC00 | 768, 0},  // only the low ten bits count
        {8, 0, 0},                                            // r = 0 takes the first entry even at weight 0
        {8, 1, 1},   {7, 1023, 0},                            // weights summing to 0: the first entry
        {5, 512, 0},
    };
    for (const Pick& p : picks) {
        PlayWithDraw(p.set, p.draw);
        EXPECT_TRUE(IsCurrent(p.set, p.expected)) << "set " << p.set << " draw " << p.draw;
    }
    EXPECT_TRUE(g_draws.empty());

    // The chosen entry's clips start; a channel without one keeps its clip.
    PlayWithDraw(2, 1000);
    AnimatedModel& model = m_animator.GetModelInstance();
    EXPECT_TRUE(model.IsClipActive(0, 1));  // "sprint"
    EXPECT_TRUE(model.IsClipActive(1, 1));  // still "blink", from set 5
    PlayWithDraw(2, 0);
    EXPECT_TRUE(model.IsClipActive(0, 0) && model.IsClipActive(1, 0));
}

TEST_F(CharacterAnimatorTest, TheLoopFlagAndTheStartFrame) {
    // Entry loop clear: once, although "jump" loops by its own flag.
    PlayWithDraw(8, 0);
    EXPECT_TRUE(BonePlayer().IsPlaying());
    EXPECT_FALSE(BonePlayer().IsLooping());
    // Entry loop set: the clip's own flag, which for "kick" is once.
    PlayWithDraw(9, 0);
    EXPECT_FALSE(BonePlayer().IsLooping());
    PlayWithDraw(2, 0);
    EXPECT_TRUE(BonePlayer().IsLooping());

    AnimatedModel& model = m_animator.GetModelInstance();
    m_animator.Advance(5.0f / 60.0f);
    PlayWithDraw(2, 0, 0);
    EXPECT_EQ(model.GetChannelTime(0), 0.0f);
    EXPECT_EQ(model.GetChannelTime(1), 0.0f);
    PlayWithDraw(2, 0, 12);
    EXPECT_EQ(model.GetChannelTime(0), 12.0f);
    EXPECT_EQ(model.GetChannelTime(1), 12.0f);
    EXPECT_EQ(m_animator.GetCurrentFrame(), 12);
}

TEST_F(CharacterAnimatorTest, AdvanceTurnsStepTimeIntoFramesTimesTheSpeed) {
    struct Step {
        float dt;
        float speed;
        float frames;
    } const steps[] = {
        {1.0f / 60.0f, 1.0f, 1.0f}, {1.0f / 60.0f, 2.0f, 2.0f},
        {0.1f, 1.0f, 6.0f},         {0.5f, 1.0f, 1.0f},  // a stall of 30 frames counts as one
        {0.5f, 2.0f, 2.0f},
    };
    AnimatedModel& model = m_animator.GetModelInstance();
    const AnimPlayer& flap = m_resource->secondModel->GetSkeleton()->FindAnimBinding(kAnimBones)->player;
    for (const Step& s : steps) {
        PlayWithDraw(2, 0);
        float secondBefore = flap.time;
        m_animator.SetSpeed(s.speed);
        m_animator.Advance(s.dt);
        EXPECT_NEAR(model.GetChannelTime(0), s.frames, 1e-4f) << "dt " << s.dt << " speed " << s.speed;
        EXPECT_NEAR(flap.time - secondBefore, s.frames, 1e-4f) << "dt " << s.dt << " speed " << s.speed;
    }

    // Placing keeps each root's own scale.
    Matrix4 place;
    place.m[12] = 1.0f;
    place.m[13] = 2.0f;
    place.m[14] = 3.0f;
    m_animator.SetTransform(place);
    SceneModelNode* root = model.GetRoot();
    EXPECT_EQ(root->GetLocalMatrix().m[13], 2.0f);
    EXPECT_EQ(root->GetScale().z, 0.5f);
    EXPECT_EQ(m_resource->secondModel->GetLocalMatrix().m[14], 3.0f);
}

TEST_F(CharacterAnimatorTest, BodiesAreMadePerBoxedEntryAndOnlyTheCurrentOneIsActive) {
    PhysicsWorld* world = CreatePhysicsWorld();
    PhysicsUserData user = {7u, nullptr};
    m_animator.CreateBodies(2, &user);
    ASSERT_EQ(world->world->GetBodyCount(), 2);

    const b2Body* bodies[2] = {m_animator.GetEntryBody(2, 0), m_animator.GetEntryBody(2, 1)};
    struct Box {
        float hx, hy, cy;
    } const boxes[2] = {{0.5f, 1.0f, 1.0f}, {1.0f, 0.5f, 2.0f}};
    for (int k = 0; k < 2; ++k) {
        const b2Body* body = bodies[k];
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsEnabled()) << k;
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(GetPhysicsUserData(body), &user);
        const b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 1u << 2);
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int v = 0; v < shape->m_count; ++v) {
            minX = std::fmin(minX, shape->m_vertices[v].x);
            maxX = std::fmax(maxX, shape->m_vertices[v].x);
            minY = std::fmin(minY, shape->m_vertices[v].y);
            maxY = std::fmax(maxY, shape->m_vertices[v].y);
        }
        // Centred on the body horizontally, whatever the rect's x.
        EXPECT_NEAR(minX, -boxes[k].hx, 1e-5f) << k;
        EXPECT_NEAR(maxX, boxes[k].hx, 1e-5f) << k;
        EXPECT_NEAR(minY, boxes[k].cy - boxes[k].hy, 1e-5f) << k;
        EXPECT_NEAR(maxY, boxes[k].cy + boxes[k].hy, 1e-5f) << k;
    }

    PlayWithDraw(2, 1000);
    EXPECT_TRUE(bodies[1]->IsEnabled());
    EXPECT_EQ(m_animator.GetCurrentBody(), bodies[1]);
    PlayWithDraw(2, 0);
    EXPECT_TRUE(bodies[0]->IsEnabled());
    EXPECT_FALSE(bodies[1]->IsEnabled());
    PlayWithDraw(5, 0);  // no box
    EXPECT_FALSE(bodies[0]->IsEnabled());
    EXPECT_EQ(m_animator.GetCurrentBody(), nullptr);
    EXPECT_FALSE(m_animator.HasCurrentBox());

    // No set: the body goes inactive, the entry with it; the clips play on.
    PlayWithDraw(2, 0);
    m_animator.Play(-1, 0);
    EXPECT_FALSE(bodies[0]->IsEnabled());
    EXPECT_EQ(m_animator.GetCurrentEntry(), nullptr);
    EXPECT_EQ(m_animator.GetCurrentBody(), nullptr);
    EXPECT_TRUE(m_animator.GetModelInstance().IsClipActive(0, 0));
    // An unknown set: the body goes inactive, the entry stays; no draw is taken.
    PlayWithDraw(2, 0);
    g_draws.push_back(1000);
    m_animator.Play(99, 0);
    EXPECT_FALSE(bodies[0]->IsEnabled());
    EXPECT_EQ(m_animator.GetCurrentBody(), bodies[0]);
    EXPECT_EQ(g_draws.size(), 1u);
    g_draws.clear();

    m_animator.SetBodiesTransform(3.0f, -4.0f, 0.5f);
    for (const b2Body* body : bodies) {
        EXPECT_EQ(body->GetPosition().x, 3.0f);
        EXPECT_EQ(body->GetPosition().y, -4.0f);
        EXPECT_EQ(body->GetAngle(), 0.5f);
    }

    m_animator.ForgetBodies();
    EXPECT_EQ(m_animator.GetEntryBody(2, 0), nullptr);
    EXPECT_EQ(m_animator.GetCurrentBody(), nullptr);
    EXPECT_EQ(world->world->GetBodyCount(), 2);
    m_animator.Play(2, 0);  // nothing to switch, nothing touched
    DestroyPhysicsWorld();
}

namespace {
class CharacterAnimatorMaterialTest : public DemoDataTest {};
}  // namespace

// Channels 2 and 4 need the renderer's materials: a "run" colour clip and a
// "run" texture-layer clip on the hero's material, besides its bone clip.
TEST_F(CharacterAnimatorMaterialTest, AStartFrameMovesTheActiveClipOfEveryChannel) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        CharanimFileDef file = RigFile();
        SceneFileDef& scene = file.scene;
        AnimClipDef colour;
        colour.name = "run";
        colour.type = kAnimClipVector;
        colour.flags = kAnimClipLoop;
        colour.length = 100;
        colour.framesPerSecond = 60.0f;
        colour.vector = {0, 0, 0, 0};
        AnimClipDef layer = colour;
        layer.type = kAnimClipTrack;
        layer.track.position[0] = 0;
        scene.animation.clips.push_back(colour);
        scene.animation.clips.push_back(layer);
        const int colourClip = static_cast<int>(scene.animation.clips.size()) - 2;
        MaterialRecordDef flat;
        flat.shaderName = "flat.qzshader";
        scene.materials = {{"paint", {{colourClip, 3}, {colourClip + 1, 6}}, flat, 0xFFFFFFFFu}};
        scene.nodes[0].model.materials = {{0, {}}};
        file.clips = {RigClipRecord("run", 1.0f)};
        file.sets = {RigSet(1, 0, 1)};
        CharacterAnimResource* resource = LoadCharanimBytes(CharanimBytes(file));
        {
            CharacterAnimator animator;
            animator.Load(*resource);
            AnimatedModel& model = animator.GetModelInstance();
            GL_CHECK_EQ(model.GetClipCount(2), 1);
            GL_CHECK_EQ(model.GetClipCount(4), 1);
            animator.Advance(0.1f);
            animator.Play(1, 12);
            for (uint32_t channel : {0u, 1u, 2u, 4u}) GL_CHECK(model.GetChannelTime(channel) == 12.0f);
        }
        resource->Release();
        StopRenderer();
    }));
}
