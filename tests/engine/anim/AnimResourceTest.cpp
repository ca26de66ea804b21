/*
 * Loads animation files built in memory and checks the resulting AnimResource: its tables, clips,
 * memory sizes and reference counts, and the message with which a broken file stops. Several tests
 * start from the one file that EveryClipType describes and address its clips by index, so the
 * order in which it pushes them matters. Layout finds the records inside the written bytes, which
 * lets a test damage a single field. Broken files are loaded in a child process, because the load
 * ends the process. The last test goes through the resource manager instead, where loading
 * finishes only while file requests are being updated.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimQuatCurve.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceType.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// Sets two keys, at frames 0 and 10, and leaves the other key fields at their defaults. With type
// 2 the tests count on a straight line between them: Ramp(2, 10, 20) gives 15 at frame 5 and 20 at
// frame 10.
AnimCurveDef Ramp(int type, float from, float to) {
    AnimCurveDef curve;
    curve.type = type;
    curve.endFrame = 10;
    curve.keys = {{0, from}, {10, to}};
    return curve;
}

// One clip of every type over two curves and one quaternion curve.
AnimFileDef EveryClipType() {
    // The clips end up as 0 fade, 1 tint, 2 tint9, 3 move, 4 list, 5 skeleton and 6 visible. The
    // tests below use these numbers, so a clip inserted in the middle would shift them.
    AnimFileDef def;
    def.curves = {Ramp(2, 0.0f, 1.0f), Ramp(2, 10.0f, 20.0f)};
    AnimQuatCurveDef quat;
    quat.endFrame = 10;
    quat.keys = {{0}, {10, 1.0f, 0.0f, 0.0f, 0.0f}};
    def.quatCurves = {quat};

    AnimClipDef clip;
    clip.name = "fade";
    clip.type = 1;
    clip.flags = kAnimClipLoop | kAnimClipAutoPlay;
    clip.tag = 77;
    clip.length = 40;
    clip.framesPerSecond = 24.0f;
    // An index into def.curves. Picking 1 rather than 0 lets the load test tell a resolved index
    // from one left at zero.
    clip.curve = 1;
    def.clips.push_back(clip);

    // Starting again from a default clip keeps the flags, tag and length of "fade" out of the next
    // one.
    clip = AnimClipDef();
    clip.name = "tint";
    clip.type = 2;
    // One curve index per component, with -1 for a component without a curve. Here x comes from
    // curve 1 and y from curve 0, so frame 5 gives (15, 0.5, 0, 0).
    clip.vector = {1, 0, -1, -1};
    def.clips.push_back(clip);
    // No reset here: the second clip keeps the vector of "tint" and differs in name and type
    // alone, so both must load to the same values.
    clip.name = "tint9";
    clip.type = 9;
    def.clips.push_back(clip);

    clip = AnimClipDef();
    clip.name = "move";
    clip.type = 3;
    clip.track.position[0] = 0;
    clip.track.rotation = 0;
    def.clips.push_back(clip);

    clip = AnimClipDef();
    clip.name = "list";
    clip.type = 4;
    // The entries use one and three curves. The second reads curve 1 for both x and y, which shows
    // that a curve may be shared.
    clip.vectors = {{0, -1, -1, -1}, {1, 1, 0, -1}};
    def.clips.push_back(clip);

    clip = AnimClipDef();
    clip.name = "skeleton";
    clip.type = 5;
    AnimBoneDef root;
    root.track.position[1] = 1;
    AnimBoneDef child;
    // Parents are given by index and must come before their children. The root keeps the default,
    // which loads as -1.
    child.parent = 0;
    child.flags = kAnimBoneScaleCompensation;
    clip.bones = {root, child};
    def.clips.push_back(clip);

    clip = AnimClipDef();
    clip.name = "visible";
    clip.type = 6;
    clip.sampled.frames = {0, 4};
    // The length is passed because the second value is a zero byte; built from the plain literal,
    // the string would end after the first value and no longer match the two frames.
    clip.sampled.values = std::string("\x01\x00", 2);
    clip.sampled.endFrame = 10;
    def.clips.push_back(clip);
    return def;
}

TEST_F(AnimTest, LoadBuildsEveryClipTypeInFileOrder) {
    AnimResource* anim = LoadAnimDef(EveryClipType());
    EXPECT_EQ(anim->loaded, 1);
    EXPECT_EQ(anim->GetLoadFlags(), 1u);
    ASSERT_EQ(anim->curves.Num(), 2);
    ASSERT_EQ(anim->quatCurves.Num(), 1);
    // The counts are asserted, not just expected, since the code below indexes straight into these
    // arrays.
    ASSERT_EQ(anim->clips.Num(), 7);

    const char* names[] = {"fade", "tint", "tint9", "move", "list", "skeleton", "visible"};
    const uint32_t types[] = {1, 2, 9, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(anim->clips[i]->name, names[i]);
        EXPECT_EQ(anim->clips[i]->clipType, types[i]);
        EXPECT_EQ(anim->clips[i]->owner, anim);
    }

    AnimClip* fade = anim->clips[0];
    // The loop and auto-play flags combined.
    EXPECT_EQ(fade->flags, 3u);
    EXPECT_EQ(fade->tag, 77u);
    EXPECT_EQ(fade->length, 40);
    EXPECT_EQ(fade->framesPerSecond, 24.0f);
    // Loading turns the curve index into a pointer to the resource's own curve, so this compares
    // addresses and not values.
    EXPECT_EQ(fade->curve, anim->curves[1]);

    // 2 and 9 read alike; vectors point into the curve table.
    for (int i : {1, 2}) {
        ASSERT_NE(anim->clips[i]->vector, nullptr);
        EXPECT_EQ(anim->clips[i]->vector->count, 2);
        EXPECT_EQ(anim->clips[i]->vector->Evaluate(5.0f), Vector4(15.0f, 0.5f, 0.0f, 0.0f));
    }

    AnimTransformTrack* move = anim->clips[3]->track;
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->position[0], anim->curves[0]);
    EXPECT_EQ(move->rotation, anim->quatCurves[0]);

    DynArray<AnimVectorCurve>* list = anim->clips[4]->vectors;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Num(), 2);
    EXPECT_EQ((*list)[0].count, 1);
    EXPECT_EQ((*list)[1].Evaluate(10.0f), Vector4(20.0f, 20.0f, 1.0f, 0.0f));

    AnimSkeletonPose* pose = anim->clips[5]->pose;
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->GetBoneCount(), 2);
    EXPECT_EQ(pose->bones[1].parent, 0);
    EXPECT_EQ(pose->bones[1].flags, kAnimBoneScaleCompensation);
    EXPECT_EQ(pose->bones[0].track.position[1], anim->curves[1]);

    AnimSampledTrack* visible = anim->clips[6]->sampled;
    ASSERT_NE(visible, nullptr);
    // Starts at a value that is neither 0 nor 1, so each check proves that GetValue wrote the
    // byte. The entries are at frames 0 and 4: frame 3 still shows the first, frame 4 already the
    // second.
    uint8_t shown = 0xff;
    visible->GetValue(&shown, 1, 3);
    EXPECT_EQ(shown, 1);
    visible->GetValue(&shown, 1, 4);
    EXPECT_EQ(shown, 0);

    // The object, each curve with its keys, the quaternion keys and each clip.
    int32_t expected = static_cast<int32_t>(sizeof(AnimResource) + 2 * (sizeof(AnimCurve) + 2 * sizeof(AnimKey)) +
                                            2 * 12 + 7 * sizeof(AnimClip));
    // The match is exact. The 2 * 12 stands for two quaternion keys of 12 bytes; the quaternion
    // curve object and the vectors, track, pose and sampled data of the clips are not part of the
    // sum. A change to what the loader counts has to be repeated here.
    EXPECT_EQ(anim->sizes[kResourceMemoryMain], expected);
    EXPECT_EQ(anim->sizes[kResourceMemoryDevice], 0);
    anim->Release();
}

// Offsets inside the file of EveryClipType.
struct Layout {
    // The header words at 12, 20 and 28 hold the starts of the three tables. The initializer fills
    // bytes before the body runs, which Word depends on.
    explicit Layout(const std::string& file) : bytes(file) {
        curves = Word(12);
        quats = Word(20);
        clips = Word(28);
    }
    // Reads little-endian whatever the host's order. The offset needs four bytes after it within
    // the file, as nothing is checked here.
    uint32_t Word(size_t offset) const { return ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[offset])); }
    // Clip records are 52 bytes long, so clip 3 starts 156 bytes into the table.
    size_t Clip(int index) const { return clips + 52 * static_cast<size_t>(index); }
    // The word at 36 in a clip record says where the clip's data starts. For a type 1 clip such as
    // "fade" the same word is the curve index, so this is not meant for clip 0.
    uint32_t ClipData(int index) const { return Word(Clip(index) + 36); }
    std::string bytes;
    uint32_t curves, quats, clips;
};

// Each case is the good file with one change, so the expected message names the one check that
// must catch it. The plain TEST suffices without the fixture, because ExpectFatal sets up a
// database in the child.
TEST(AnimResourceFatal, BadFilesStopWithAMessage) {
    const std::string good = AnimBytes(EveryClipType());
    const Layout at(good);
    const uint32_t size = static_cast<uint32_t>(good.size());
    const std::string bad = "AnimResource: bad file test.qzanim ";
    std::string longName = good;
    // Fills the whole 32-byte name field and leaves no terminating zero. The message's (32 < 32)
    // is the failed test that the length is below the room.
    longName.replace(at.Clip(0), 32, std::string(32, 'n'));
    uint32_t pose = at.ClipData(5);
    // A pose record starts with the offset of its bones, followed by their count at pose + 4. Bone
    // records are 40 bytes with the parent at 32, so bones + 40 + 32 is the parent of bone 1.
    uint32_t bones = at.Word(pose);
    uint32_t sampled = at.ClipData(6);

    // Offsets near the end probe the limit: size - 51 leaves one byte too few for a 52-byte clip
    // record, and size - 27 one too few for a 28-byte track. Huge counts probe the arithmetic:
    // 0x10000000 records of 16 bytes make 2^32, which a 32-bit product would turn into 0 and let
    // through. A bone naming itself as parent fails too, as the parent must have a lower index.
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {PatchU32(good, 4, 15), "AnimResource: version mismatch (15 != 16)"},
        {good.substr(0, 6), bad + "(header outside the data)"},
        {good.substr(0, 20), bad + "(header outside the data)"},
        {PatchU32(good, 16, 0x7fffffff), bad + "(curve records outside the data)"},
        {PatchU32(good, 16, 0xffffffff), bad + "(curve records outside the data)"},
        {PatchU32(good, 20, size), bad + "(quaternion curve records outside the data)"},
        {PatchU32(good, 28, size - 51), bad + "(clip records outside the data)"},
        {PatchU32(good, at.curves + 16, 6), "anim: invalid curve type 6"},
        {PatchU32(good, at.curves + 16, 0), "anim: invalid curve type 0"},
        {PatchU32(good, at.curves + 4, 0), bad + "(no keys in curve 0)"},
        {PatchU32(good, at.curves + 20 + 4, 0x80000000), bad + "(no keys in curve 1)"},
        {PatchU32(good, at.curves, size - 15), bad + "(keys outside the data in curve 0)"},
        {PatchU32(good, at.curves + 4, 0x10000000), bad + "(keys outside the data in curve 0)"},
        {PatchU32(good, at.quats + 4, 0), bad + "(no keys in quaternion curve 0)"},
        {PatchU32(good, at.quats, 0xfffffff0), bad + "(keys outside the data in quaternion curve 0)"},
        {PatchU16(good, at.Clip(0) + 32, 7), "animation: invalid anim type 7"},
        {PatchU16(good, at.Clip(0) + 32, 0), "animation: invalid anim type 0"},
        {longName, "string: failed to copy string '" + std::string(32, 'n') + "' (32 < 32)"},
        {PatchU32(good, at.Clip(0) + 36, 2), bad + "(curve index out of range in clip 0)"},
        {PatchU16(good, at.ClipData(1) + 2, 2), bad + "(curve index out of range in clip 1)"},
        {PatchU32(good, at.Clip(3) + 36, size - 27), bad + "(data outside the data in clip 3)"},
        {PatchU16(good, at.ClipData(3), 2), bad + "(curve index out of range in clip 3)"},
        {PatchU16(good, at.ClipData(3) + 24, 1), bad + "(quaternion curve index out of range in clip 3)"},
        {PatchU32(good, at.ClipData(4) + 4, 0x10000000), bad + "(vectors outside the data in clip 4)"},
        {PatchU32(good, pose + 4, 1000), bad + "(bones outside the data in clip 5)"},
        {PatchU32(good, pose + 4, 0xffffffff), bad + "(bones outside the data in clip 5)"},
        {PatchU32(good, bones + 32, 0), bad + "(bone parent not before its child in clip 5)"},
        {PatchU32(good, bones + 40 + 32, 1), bad + "(bone parent not before its child in clip 5)"},
        {PatchU32(good, sampled + 8, 0), bad + "(no entries in the sampled track of clip 6)"},
        {PatchU32(good, sampled, size - 4), bad + "(frames outside the data in clip 6)"},
        {PatchU32(good, sampled + 20, 0x40000000), bad + "(values outside the data in clip 6)"},
    };
    for (const Case& c : cases) {
        // Names the failing case, since the loop runs the same line for each of them.
        SCOPED_TRACE(c.message);
        ExpectFatal([&] { LoadAnimBytes(c.bytes); }, c.message);
    }
}

TEST_F(AnimTest, EmptyTablesAndPosesLoad) {
    AnimFileDef def;
    AnimResource* empty = LoadAnimDef(def);
    EXPECT_EQ(empty->loaded, 1);
    // One sum covers the three tables, as a count cannot be below zero.
    EXPECT_EQ(empty->curves.Num() + empty->quatCurves.Num() + empty->clips.Num(), 0);
    empty->Release();

    // A pose without bones yields nothing.
    AnimClipDef clip;
    clip.name = "nobody";
    clip.type = 5;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);
    DynArray<Matrix4> out;
    // Reaches the evaluation with zero bones, where no first bone may be touched.
    anim->clips[0]->pose->EvaluateMatrices(out, 0.0f, Matrix4());
    EXPECT_EQ(out.Num(), 0);
    anim->Release();
}

TEST_F(AnimTest, EmbeddedDataCountsOffsetsFromTheBase) {
    AnimFileDef def;
    def.curves = {Ramp(2, 0.0f, 8.0f)};
    AnimClipDef clip;
    clip.name = "ramp";
    clip.type = 1;
    clip.curve = 0;
    def.clips = {clip};
    std::string block;
    std::string error;
    // The 100 tells the writer where the block will sit, so the offsets it stores count from the
    // start of the container. Taken from the start of the block they would point 100 bytes too
    // far.
    ASSERT_TRUE(BuildAnimData(def, 100, &block, &error)) << error;
    const std::string container = std::string(100, '\x7f') + block;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(container.data());

    AnimResource* owner = NewAnim("owner.qzscn");
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    // LoadEmbedded is given no owner; it finds it through this stack, so the push must come first.
    owners.Append(owner->id);
    // The size is that of the whole container, measured from base and not from the data.
    AnimResource* anim = AnimResource::LoadEmbedded("owner.qzscn", base + 100, base, container.size());
    EXPECT_EQ(anim->loaded, 1);
    EXPECT_EQ(anim->GetOwner(), owner);
    EXPECT_EQ(GetResourceIdType(anim->id), kAnimResourceType);
    EXPECT_STREQ(anim->GetName(), "owner.qzscn");
    EXPECT_EQ(anim->clips[0]->curve->Evaluate(5.0f), 4.0f);
    // Sizes go to the owner.
    EXPECT_EQ(anim->sizes[kResourceMemoryMain], 0);
    EXPECT_GT(owner->sizes[kResourceMemoryMain], 0);

    // The owner parsed again gets the same embedded id, and the live animation.
    owner->GetDatabaseRecord()->cursor = 0;
    // With the record's cursor back at 0, the embedded ids are handed out from the start again.
    // The id then leads to the animation that is still alive, which gains a reference instead of
    // being loaded twice.
    AnimResource* again = AnimResource::LoadEmbedded("owner.qzscn", base + 100, base, container.size());
    EXPECT_EQ(again, anim);
    EXPECT_EQ(anim->refCount, 2);
    // Two loads gave two references, so two releases are due.
    again->Release();
    anim->Release();
    // The stack belongs to the resource manager and not to this test, so the id is taken off
    // before its owner is released.
    owners.RemoveIndex(owners.Num() - 1);
    owner->Release();
}

// Here the size passed in is smaller than the real container. Cutting 4 bytes leaves the keys
// short, 120 leaves 20 bytes of header after the start at 100, and 50 ends before the data begins,
// where an unsigned 50 - 100 would wrap to a huge room.
TEST(AnimResourceFatal, EmbeddedDataIsReadOnlyInsideTheOwnersBytes) {
    AnimFileDef def;
    def.curves = {Ramp(2, 0.0f, 8.0f)};
    std::string block;
    ASSERT_TRUE(BuildAnimData(def, 100, &block, nullptr));
    const std::string container = std::string(100, '\0') + block;
    struct Case {
        size_t dataAt;
        size_t size;
        std::string message;
    } cases[] = {
        {100, container.size() - 4, "AnimResource: bad file tmp (keys outside the data in curve 0)"},
        {100, 120, "AnimResource: bad file tmp (header outside the data)"},
        {100, 50, "AnimResource: bad file tmp (header outside the data)"},
    };
    for (const Case& c : cases) {
        ExpectFatal(
            [&] {
                const uint8_t* base = reinterpret_cast<const uint8_t*>(container.data());
                AnimResource* owner = NewAnim("owner.qzscn");
                // Nothing is popped or released afterwards, because the child ends inside
                // LoadEmbedded.
                ResourceManager::GetOwnerStack().Append(owner->id);
                AnimResource::LoadEmbedded("tmp", base + c.dataAt, base, c.size);
            },
            c.message);
    }
}

TEST(AnimFileWriterTest, RefusesWhatTheReaderWouldRefuse) {
    // Each function breaks one thing in a valid definition. Several sit right at a limit: curve 2
    // of two curves, a second key on the same frame as the first, a bone that is its own parent.
    // The rotation order is refused here although the loader accepts it and only evaluation stops
    // on it.
    struct Case {
        const char* name;
        void (*breakIt)(AnimFileDef&);
    } cases[] = {
        {"curve without keys", [](AnimFileDef& d) { d.curves[0].keys.clear(); }},
        {"keys not ascending", [](AnimFileDef& d) { d.curves[0].keys[1].frame = 0; }},
        {"curve type 6", [](AnimFileDef& d) { d.curves[0].type = 6; }},
        {"mode 8", [](AnimFileDef& d) { d.curves[0].keys[0].mode = 8; }},
        {"quaternion curve without keys", [](AnimFileDef& d) { d.quatCurves[0].keys.clear(); }},
        {"name of 32", [](AnimFileDef& d) { d.clips[0].name = std::string(32, 'n'); }},
        {"clip type 7", [](AnimFileDef& d) { d.clips[0].type = 7; }},
        {"curve index", [](AnimFileDef& d) { d.clips[0].curve = 2; }},
        {"vector index", [](AnimFileDef& d) { d.clips[1].vector[1] = 2; }},
        {"track index", [](AnimFileDef& d) { d.clips[3].track.scale[2] = 5; }},
        {"quaternion index", [](AnimFileDef& d) { d.clips[3].track.rotation = 1; }},
        {"rotation order", [](AnimFileDef& d) { d.clips[3].track.rotationOrder = 3; }},
        {"bone parent", [](AnimFileDef& d) { d.clips[5].bones[1].parent = 1; }},
        {"sampled values", [](AnimFileDef& d) { d.clips[6].sampled.values += "x"; }},
        {"sampled entries", [](AnimFileDef& d) { d.clips[6].sampled.frames.clear(); }},
    };
    std::string bytes;
    for (const Case& c : cases) {
        // Built anew for each case, so that an earlier break cannot be the reason for a refusal.
        AnimFileDef def = EveryClipType();
        c.breakIt(def);
        std::string error;
        EXPECT_FALSE(BuildAnimFile(def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    AnimFileDef fits = EveryClipType();
    // The longest name that fits: 31 characters and the terminating zero fill the 32-byte field.
    fits.clips[0].name = std::string(31, 'n');
    ASSERT_TRUE(BuildAnimFile(fits, &bytes, nullptr));
    EXPECT_EQ(bytes.substr(Layout(bytes).Clip(0), 32), std::string(31, 'n') + '\0');
}

// Through the resource manager, on the data directory that mkdata writes.
TEST(AnimResourceManager, DemoAnimationLoadsByName) {
    TempDir temp;
    std::string dir = temp.Join("data");
    ChildProcess mkdata;
    ASSERT_TRUE(mkdata.Start({ZINTARO_MKDATA_EXE, dir}));
    // The data must be complete on disk before the manager is pointed at it, and a failed run
    // shows its error text here rather than as a missing animation later.
    ChildResult made = mkdata.Wait();
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // The set-up order counts: file requests first, then the manager with its directory, then the
    // type, without which Get would not know the extension.
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    AnimResource::RegisterType();
    ResourceType* type = ResourceManager::GetType(kAnimResourceType);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->MatchesExtension("qzanim"));
    EXPECT_EQ(type->extensions.Num(), 1);
    // The upper-case extension must find the type as well.
    EXPECT_EQ(ResourceManager::FindTypeForName("Anims/demo.QZANIM"), type);

    AnimResource* anim = AnimResource::Get("Anims/demo.qzanim");
    ASSERT_NE(anim, nullptr);
    // Get returns before the data is there, and loading advances inside UpdateFileRequests. The
    // limit of 20 seconds turns a load that never finishes into a failed assertion instead of a
    // hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (anim->loaded == 0 && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    ASSERT_EQ(anim->loaded, 1);
    ASSERT_EQ(anim->clips.Num(), 4);
    EXPECT_STREQ(anim->clips[0]->name, "spin");
    EXPECT_EQ(anim->clips[0]->flags, kAnimClipLoop | kAnimClipAutoPlay);
    EXPECT_EQ(anim->clips[0]->GetDurationSeconds(), 2.0f);
    Transform spin;
    anim->clips[0]->track->Evaluate(spin, 15.0f);  // a quarter turn about y
    // A quarter turn is stored by its half angle, and the sine and cosine of 45 degrees are both
    // 0.7071.
    EXPECT_NEAR(spin.rotation.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(spin.rotation.w, 0.70710678f, 1e-5f);
    // "pulse" holds, then eases from 1 to 0.2 between frames 10 and 30.
    AnimCurve* pulse = anim->clips[1]->curve;
    EXPECT_EQ(pulse->Evaluate(9.0f), 1.0f);
    // Frame 20 is halfway from 10 to 30, and halfway from 1 to 0.2 is 0.6.
    EXPECT_NEAR(pulse->Evaluate(20.0f), 0.6f, 1e-5f);
    EXPECT_NEAR(pulse->Evaluate(35.0f), 0.1f, 1e-5f);
    EXPECT_EQ(anim->clips[2]->sampled->GetValue16(3) & 0xff, 1);
    EXPECT_EQ(anim->clips[3]->pose->GetBoneCount(), 2);
    EXPECT_GT(anim->sizes[kResourceMemoryMain], 0);

    // The same name gives the same resource.
    AnimResource* same = AnimResource::Get("Anims/demo.qzanim");
    EXPECT_EQ(same, anim);
    // The second Get added a reference, so both pointers are released before the type is
    // unregistered.
    same->Release();
    anim->Release();
    AnimResource::UnregisterType();
    EXPECT_EQ(ResourceManager::GetType(kAnimResourceType), nullptr);
    // Taken down in the reverse order of use: the type is gone, then pending requests, then the
    // manager.
    CancelFileRequests();
    ResourceManager::Shutdown();
}

}  // namespace
