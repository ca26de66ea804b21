/*
 * Checks how AnimPlayer moves through a clip and how AnimBinding and SceneNode build on it. The
 * fixture loads one small resource for each of its tests, and the tests pick clips from it by
 * index. A player's time counts frames while Advance takes seconds, so at 30 frames per second a
 * step of 0.1 moves it by 3. Play requests a start, Advance moves the time, and a clip that does
 * not loop stops at its end. The tests at the end cover clip type matching and frame rounding
 * without the resource.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimPlayer.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

// Clips of length 10 at 30 frames per second over a ramp from 0 to 10:
// "loop" loops, "once" does not, "auto" plays on its own and loops, "tint"
// is a two-curve colour, "move" moves along x.
AnimFileDef PlayerClips() {
    // The tests use the push order as indices: 0 is "loop", 1 "once", 2 "auto", 3 "tint" and 4
    // "move". A clip inserted in between would shift them.
    AnimFileDef def;
    AnimCurveDef ramp;
    ramp.type = 2;
    ramp.endFrame = 10;
    // The value equals the frame, so an evaluated result directly shows the time it was read at.
    ramp.keys = {{0, 0.0f}, {10, 10.0f}};
    def.curves = {ramp};

    AnimClipDef clip;
    clip.type = 1;
    clip.curve = 0;
    clip.length = 10;
    clip.framesPerSecond = 30.0f;
    clip.name = "loop";
    clip.flags = kAnimClipLoop;
    clip.tag = 5;
    def.clips.push_back(clip);
    // The same definition is reused, so type, curve, length and rate carry over; only what differs
    // is set again.
    clip.name = "once";
    clip.flags = 0;
    clip.tag = 0;
    def.clips.push_back(clip);
    clip.name = "auto";
    clip.flags = kAnimClipLoop | kAnimClipAutoPlay;
    def.clips.push_back(clip);

    // A fresh definition drops the flags, curve and other settings left from the clips above.
    clip = AnimClipDef();
    clip.name = "tint";
    clip.type = 2;
    clip.length = 10;
    // Both components read curve 0, and the first -1 ends the vector after two.
    clip.vector = {0, 0, -1, -1};
    def.clips.push_back(clip);

    clip = AnimClipDef();
    clip.name = "move";
    clip.type = 3;
    clip.length = 10;
    // Only x of the position has a curve; the other parts of the transform keep their defaults.
    clip.track.position[0] = 0;
    def.clips.push_back(clip);
    return def;
}

class AnimPlayerTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        m_anim = LoadAnimDef(PlayerClips());
    }
    // The test body has ended by now, so players local to it have already given back their
    // references.
    void TearDown() override {
        m_anim->Release();
        AnimTest::TearDown();
    }
    AnimClip* Clip(int index) { return m_anim->clips[index]; }

    AnimResource* m_anim = nullptr;
};

// Records the time after each update. One update is 1/60 second, half a frame at 30 frames per
// second, so entry i follows i + 1 updates.
std::vector<float> Times(AnimPlayer& player, int updates) {
    std::vector<float> times;
    for (int i = 0; i < updates; ++i) {
        player.Advance(1.0f / 60.0f);
        times.push_back(player.time);
    }
    return times;
}

TEST_F(AnimPlayerTest, LoopingClipShowsItsLastFrameThenRunsPastItAndWraps) {
    AnimPlayer player;
    player.SetClip(Clip(0));
    player.Play();
    EXPECT_EQ(player.state, kAnimStartRequested);
    EXPECT_EQ(player.time, 0.0f);

    // Frames 0 to 10 are all shown, so the loop is 11 frames long, one more than the length.
    // Update 20 reaches 10.0, update 21 gives 10.5, and update 22 reaches 11 and wraps to 0.
    std::vector<float> times = Times(player, 24);
    // 0.5 ... 10.0, then 10.5 past the end, then 0.0 at the wrap, then on.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(times[i], 0.5f * static_cast<float>(i + 1), 1e-4f) << "update " << i;
    EXPECT_NEAR(times[20], 10.5f, 1e-4f);
    EXPECT_NEAR(times[21], 0.0f, 1e-4f);
    EXPECT_NEAR(times[22], 0.5f, 1e-4f);
    EXPECT_NEAR(times[23], 1.0f, 1e-4f);
    EXPECT_EQ(player.state, kAnimPlaying);
}

TEST_F(AnimPlayerTest, OnceClipStopsOnTheUpdateAfterReachingTheEnd) {
    SceneNode* node = SceneNode::Create("n");
    AnimBinding* binding = node->AddAnimBinding(kAnimTransform);
    binding->Play(Clip(1));
    // Twenty half-frame updates land exactly on the end, and the player still counts as playing
    // there.
    std::vector<float> times = Times(binding->player, 20);
    EXPECT_NEAR(times.back(), 10.0f, 1e-4f);
    EXPECT_TRUE(node->IsAnimPlaying(kAnimTransform));

    // Already at the end, this update leaves the time alone and only stops the player.
    binding->Advance(1.0f / 60.0f);
    EXPECT_EQ(binding->player.time, 10.0f);
    EXPECT_EQ(binding->player.state, kAnimStopped);
    EXPECT_FALSE(node->IsAnimPlaying(kAnimTransform));
    EXPECT_TRUE(node->HasAnim(kAnimTransform)) << "a stopped player keeps its clip";

    // A big step from inside the clip lands on the end first, backwards on 0.
    binding->Play(Clip(1));
    // 5 seconds are 150 frames, cut to 10. The clamp in Advance does not stop the player, unlike
    // the one in SetTime.
    binding->Advance(5.0f);
    EXPECT_EQ(binding->player.time, 10.0f);
    EXPECT_TRUE(binding->player.IsPlaying());
    binding->player.SetTime(5.0f);
    // From frame 5, 30 frames back would be -25, so the time is held at 0. The next backward step
    // finds it already there and stops.
    binding->Advance(-1.0f);
    EXPECT_EQ(binding->player.time, 0.0f);
    EXPECT_TRUE(binding->player.IsPlaying());
    binding->Advance(-1.0f);
    EXPECT_EQ(binding->player.state, kAnimStopped);
    node->Release();
}

TEST_F(AnimPlayerTest, SetTimeWrapsOrClampsAndStops) {
    // The time and state fields are the expected results. A looping clip takes the remainder by
    // length + 1: 23 % 11 is 1, while 10.5 is below 11 and stays. A clip that does not loop stops
    // only when the frame had to be clamped, so exactly 10 keeps playing.
    struct Case {
        int clip;
        float frames;
        float time;
        uint32_t state;
    } cases[] = {
        {1, -3.0f, 0.0f, kAnimStopped},   // clamped: stops
        {1, 12.0f, 10.0f, kAnimStopped},  // clamped: stops
        {1, 4.0f, 4.0f, kAnimPlaying},   {1, 10.0f, 10.0f, kAnimPlaying},
        {0, -3.0f, -3.0f, kAnimPlaying},  // the remainder keeps the dividend's sign
        {0, 23.0f, 1.0f, kAnimPlaying},  {0, 10.5f, 10.5f, kAnimPlaying},
    };
    for (const Case& c : cases) {
        AnimPlayer player;
        player.SetClip(Clip(c.clip));
        // A new player is stopped, so the state is set by hand to make a stop visible.
        player.state = kAnimPlaying;
        player.SetTime(c.frames);
        EXPECT_FLOAT_EQ(player.time, c.time) << "clip " << c.clip << " frames " << c.frames;
        EXPECT_EQ(player.state, c.state) << "clip " << c.clip << " frames " << c.frames;
    }

    AnimPlayer player;
    player.SetClip(Clip(1));
    // 0.2 seconds at 30 frames per second is frame 6; setting the time works on a stopped player
    // too.
    player.SetTimeSeconds(0.2f);
    EXPECT_FLOAT_EQ(player.time, 6.0f);
    EXPECT_FLOAT_EQ(player.GetTimeSeconds(), 0.2f);

    // Without a clip there is no length or rate to work with: setting the time, playing and
    // advancing leave it at 0, and the getters answer zero.
    AnimPlayer empty;
    empty.SetTime(4.0f);
    empty.SetTimeSeconds(4.0f);
    EXPECT_EQ(empty.time, 0.0f);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetFrameRate(), 0.0f);
    EXPECT_EQ(empty.GetDuration(), 0.0f);
    EXPECT_EQ(empty.GetTimeSeconds(), 0.0f);
    EXPECT_EQ(empty.GetClipType(), 0u);
    EXPECT_EQ(empty.GetClipTag(), 0u);
    empty.Play();
    empty.Advance(1.0f);
    EXPECT_EQ(empty.time, 0.0f);
}

TEST_F(AnimPlayerTest, PauseStopAndPlayFollowTheStates) {
    AnimPlayer player;
    player.SetClip(Clip(0));
    player.Pause();
    EXPECT_EQ(player.state, kAnimStopped) << "pausing a stopped player changes nothing";

    player.Play();
    player.Advance(0.1f);
    EXPECT_FLOAT_EQ(player.time, 3.0f);
    player.Pause();
    EXPECT_EQ(player.state, kAnimPaused);
    player.Advance(0.1f);
    EXPECT_FLOAT_EQ(player.time, 3.0f) << "a paused player does not move";
    player.Play();
    EXPECT_EQ(player.state, kAnimPlaying);
    EXPECT_FLOAT_EQ(player.time, 3.0f) << "resuming keeps the time";
    // Play on a playing player changes nothing; it neither rewinds nor requests a new start.
    player.Play();
    EXPECT_EQ(player.state, kAnimPlaying);

    // Stop keeps both clip and time. The rewind to 0 comes with the next Play, so the last pose
    // can still be read.
    player.Stop();
    EXPECT_EQ(player.state, kAnimStopped);
    EXPECT_FLOAT_EQ(player.time, 3.0f);
    EXPECT_EQ(player.clip, Clip(0));
    player.Advance(0.1f);
    EXPECT_FLOAT_EQ(player.time, 3.0f);
    player.Play();
    EXPECT_EQ(player.time, 0.0f) << "playing a stopped player starts over";

    // PlayOnce clears the loop flag in the player's own copy, not in the clip. Setting the same
    // clip again therefore brings the flag back.
    player.PlayOnce();
    EXPECT_FALSE(player.IsLooping());
    player.SetClip(Clip(0));
    EXPECT_TRUE(player.IsLooping()) << "a new clip brings its flags";
    EXPECT_EQ(player.flags, static_cast<uint32_t>(kAnimClipLoop));
}

TEST_F(AnimPlayerTest, PlayersAndBindingsHoldTheClipsResource) {
    // Counts are compared with this base, so the test does not depend on how many references
    // loading leaves.
    const int32_t base = m_anim->refCount;
    {
        AnimPlayer player;
        player.SetClip(Clip(0));
        EXPECT_EQ(m_anim->refCount, base + 1);
        // Both clips belong to the same resource, so one reference is given up and one taken, and
        // the count stays.
        player.SetClip(Clip(1));
        EXPECT_EQ(m_anim->refCount, base + 1);
        AnimPlayer copy;
        // Assign takes a reference of its own; clearing the first player below must leave this one
        // counted.
        copy.Assign(player);
        EXPECT_EQ(m_anim->refCount, base + 2);
        player.SetClip(nullptr);
        EXPECT_EQ(player.flags, 0u);
        EXPECT_EQ(m_anim->refCount, base + 1);
    }
    EXPECT_EQ(m_anim->refCount, base);

    SceneNode* node = SceneNode::Create("n");
    AnimBinding* binding = node->AddAnimBinding(kAnimTransform);
    binding->AddClip(Clip(0));
    binding->AddClip(Clip(2));  // auto-play: the player takes it too
    // Two references come from the binding's clip list and one from its player. Releasing the node
    // gives back all three.
    EXPECT_EQ(m_anim->refCount, base + 3);
    node->Release();
    EXPECT_EQ(m_anim->refCount, base);
}

TEST_F(AnimPlayerTest, BindingClipsAutoPlayRestartAndClone) {
    SceneNode* node = SceneNode::Create("n");
    AnimBinding* binding = node->AddAnimBinding(kAnimVisibility);
    EXPECT_EQ(binding->target, node);
    EXPECT_EQ(binding->animType, static_cast<uint32_t>(kAnimVisibility));

    binding->AddClip(Clip(0));
    EXPECT_EQ(binding->player.clip, nullptr) << "a clip without auto-play does not start";
    // Play accepts a clip that was never added to the binding. It does not join the list, so the
    // count below is 2 and FindClip does not find "once".
    binding->Play(Clip(1));
    binding->Advance(0.1f);
    binding->AddClip(Clip(2));
    EXPECT_EQ(binding->player.clip, Clip(1)) << "an auto-play clip does not interrupt a playing one";
    EXPECT_FLOAT_EQ(binding->player.time, 3.0f);

    ASSERT_EQ(binding->GetClipCount(), 2);
    EXPECT_EQ(binding->GetClip(1), Clip(2));
    EXPECT_EQ(binding->FindClip("auto"), Clip(2));
    // Names are matched with case.
    EXPECT_EQ(binding->FindClip("Auto"), nullptr);
    EXPECT_EQ(binding->FindClip("once"), nullptr) << "only the binding's own clips";

    binding->Advance(0.1f);
    // The clone's binding points at the clone, not at the source node, and takes over the clip
    // list as well as the running clip, its time and its state. The time is 6 after two advances
    // of 3 frames.
    SceneNode* copy = node->Clone();
    AnimBinding* cloned = copy->FindAnimBinding(kAnimVisibility);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->target, copy);
    EXPECT_EQ(cloned->GetClipCount(), 2);
    EXPECT_EQ(cloned->player.clip, Clip(1));
    EXPECT_FLOAT_EQ(cloned->player.time, 6.0f);
    EXPECT_EQ(cloned->player.state, kAnimPlaying);

    // A reset switches to the auto-play clip even while another clip is playing, and requests its
    // start from 0.
    node->ResetAnims();
    EXPECT_EQ(binding->player.clip, Clip(2));
    EXPECT_EQ(binding->player.time, 0.0f);
    EXPECT_EQ(binding->player.state, kAnimStartRequested);

    // Without an auto-play clip a restart only stops.
    AnimBinding* plain = copy->AddAnimBinding(kAnimTransform);
    plain->AddClip(Clip(0));
    // PlayOnce overrides the loop flag that this clip carries.
    plain->PlayOnce(Clip(0));
    EXPECT_FALSE(plain->player.IsLooping());
    plain->Advance(0.1f);
    plain->Restart();
    EXPECT_EQ(plain->player.state, kAnimStopped);
    EXPECT_FLOAT_EQ(plain->player.time, 3.0f);
    EXPECT_EQ(plain->player.clip, Clip(0));
    plain->Play(Clip(0));
    plain->Stop();
    EXPECT_EQ(plain->player.state, kAnimStopped);
    // The clone is a separate object with its own reference, so both nodes are released.
    node->Release();
    copy->Release();
}

TEST_F(AnimPlayerTest, ObjectsFindTheirBindingsByAnimType) {
    SceneNode* node = SceneNode::Create("n");
    EXPECT_FALSE(node->HasAnyAnim());
    EXPECT_FALSE(node->HasAnim(kAnimTransform));
    EXPECT_FALSE(node->IsAnimPlaying(kAnimTransform));

    // A node does not take material colours: such a binding does not count.
    node->AddAnimBinding(kAnimDiffuseColor);
    EXPECT_FALSE(node->HasAnyAnim());
    AnimBinding* first = node->AddAnimBinding(kAnimTransform);
    AnimBinding* second = node->AddAnimBinding(kAnimTransform);
    EXPECT_TRUE(node->HasAnyAnim());
    EXPECT_EQ(node->FindAnimBinding(kAnimTransform), first);
    // The second binding now plays, but the first of this type still has no clip, so the node
    // reports none.
    second->Play(Clip(0));
    EXPECT_FALSE(node->HasAnim(kAnimTransform)) << "only the first binding of a type is asked";
    // The first binding's player is idle, so the auto-play clip starts at once. A requested start
    // already counts as playing, before any update.
    first->AddClip(Clip(2));
    EXPECT_TRUE(node->HasAnim(kAnimTransform));
    EXPECT_TRUE(node->IsAnimPlaying(kAnimTransform));

    // Updating reaches both bindings of the same type, although queries ask only the first.
    node->UpdateAnims(0.1f);
    EXPECT_FLOAT_EQ(first->player.time, 3.0f);
    EXPECT_FLOAT_EQ(second->player.time, 3.0f);
    node->Release();
}

TEST_F(AnimPlayerTest, EvaluationsReadTheClipAtTheCurrentTime) {
    AnimPlayer player;
    player.SetClip(Clip(1));
    // On the ramp, frame 4 reads as 4.
    player.SetTime(4.0f);
    EXPECT_FLOAT_EQ(player.EvaluateFloat(), 4.0f);
    EXPECT_EQ(player.GetLength(), 10);
    EXPECT_EQ(player.GetFrameRate(), 30.0f);
    EXPECT_FLOAT_EQ(player.GetDuration(), 10.0f / 30.0f);
    EXPECT_EQ(player.GetClipType(), 1u);
    player.SetClip(Clip(0));
    EXPECT_EQ(player.GetClipTag(), 5u);

    // The same vector clip is read as a plain vector and as a colour: the components without a
    // curve are 0, except that a colour's alpha becomes 1.
    player.SetClip(Clip(3));
    player.SetTime(6.0f);
    Vector4 vector;
    player.EvaluateVector(vector);
    EXPECT_EQ(vector, Vector4(6.0f, 6.0f, 0.0f, 0.0f));
    EXPECT_EQ(player.EvaluateVector4(), vector);
    Vector4 color;
    player.EvaluateColor(color);
    EXPECT_EQ(color, Vector4(6.0f, 6.0f, 0.0f, 1.0f)) << "a colour of fewer than four curves is opaque";

    player.SetClip(Clip(4));
    player.SetTime(2.0f);
    Transform transform;
    player.EvaluateTransform(transform);
    EXPECT_FLOAT_EQ(transform.position.x, 2.0f);
    // The scale has no curve in this clip and stays at 1.
    EXPECT_FLOAT_EQ(transform.scale.x, 1.0f);
}

// Lists the clip types that each animation type accepts; an empty list accepts none.
TEST(AnimTypeTest, EachAnimTypeReadsItsClipTypes) {
    struct Case {
        uint32_t animType;
        std::vector<uint32_t> clipTypes;
    } cases[] = {
        {0, {}},  {1, {3}}, {2, {6}},  {3, {2, 9}}, {4, {2, 9}}, {5, {1}},
        {6, {3}}, {9, {3}}, {10, {6}}, {11, {5}},   {12, {}},
    };
    for (const Case& c : cases) {
        // Tries clip types 0 to 10 against each entry, so a wrongly accepted type fails as well as
        // a wrongly refused one.
        for (uint32_t clipType = 0; clipType <= 10; ++clipType) {
            bool expected = false;
            for (uint32_t accepted : c.clipTypes) expected = expected || accepted == clipType;
            EXPECT_EQ(AnimTypeReadsClipType(c.animType, clipType), expected)
                << "anim type " << c.animType << " clip type " << clipType;
        }
    }
}

}  // namespace

// GetFrame cuts towards zero, so -2.5 gives -2 and not -3. Converting a float outside the int
// range is undefined in C++, so large values and infinities must end at the limits and NaN must
// give 0.
TEST(AnimPlayerFrame, TimesBecomeWholeFramesWithinTheIntRange) {
    struct Case {
        float time;
        int32_t frame;
    } cases[] = {{3.7f, 3},           {-2.5f, -2},          {0.0f, 0}, {NAN, 0}, {1e20f, INT32_MAX},
                 {-1e20f, INT32_MIN}, {INFINITY, INT32_MAX}};
    for (const Case& c : cases) {
        AnimPlayer player;
        // The time is written directly, with no clip set, so no wrap or clamp changes it before
        // GetFrame reads it.
        player.time = c.time;
        EXPECT_EQ(player.GetFrame(), c.frame) << c.time;
    }
}
