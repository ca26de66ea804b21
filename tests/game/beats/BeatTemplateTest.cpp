// The common behaviour of beat types: the default reactions and the guard,
// the contact dispatch through them, scene lists, placement parameters,
// effect names, spawning, and the camera and approach rules.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/Memory.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EffectPools.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/support/FatalChild.h"

namespace {

// The pieces are start and length pairs into the list itself, so the names are copied out here. A
// null list yields no pieces, which keeps the loop from adding an offset to a null pointer.
std::vector<std::string> Names(const char* list) {
    DynArray<BeatSceneName> pieces;
    SplitBeatSceneList(list, pieces);
    std::vector<std::string> names;
    for (const BeatSceneName& piece : pieces) names.emplace_back(list + piece.start, piece.length);
    return names;
}

}  // namespace

// Reactions call on one another: OnHit goes on to OnFailure, or to OnSuccess in perfect mode, and
// OnContact goes on to OnSuccess. The guard stops the effect and not the call, so while the runner
// is hit or respawning the calls are still recorded but the beat keeps its state. OnKick and
// OnBlock change neither flag.
TEST_F(BeatTest, DefaultReactionsAndTheGuard) {
    enum Guard { kFree, kHit, kRespawn };
    // Success finishes the beat and marks it for removal, while failure just finishes it, so the
    // two flags are expected separately.
    struct Case {
        const char* operation;
        bool perfectMode;
        Guard guard;
        std::vector<std::string> calls;
        bool done;
        bool marked;
    } const cases[] = {
        {"Success", false, kFree, {"Success 0"}, true, true},
        {"Success", false, kHit, {"Success 0"}, false, false},
        {"Success", false, kRespawn, {"Success 0"}, false, false},
        {"Failure", false, kFree, {"Failure 0"}, true, false},
        {"Failure", false, kHit, {"Failure 0"}, false, false},
        {"Failure", false, kRespawn, {"Failure 0"}, false, false},
        {"Hit", false, kFree, {"Hit 0", "Failure 0"}, true, false},
        {"Hit", true, kFree, {"Hit 0", "Success 0"}, true, true},
        {"Hit", true, kRespawn, {"Hit 0", "Success 0"}, false, false},
        {"Contact", false, kFree, {"Contact 0", "Success 0"}, true, true},
        {"Contact", false, kHit, {"Contact 0", "Success 0"}, false, false},
        {"Kick", false, kFree, {"Kick 0"}, false, false},
        {"Block", false, kFree, {"Block 0"}, false, false},
    };
    for (const Case& c : cases) {
        RecordingTemplate beats(2, UnitBeatArgs());
        BeatInstance* instance = Make(&beats, 5.0f, 0.0f);
        // Making the instance may record calls of its own, so the list is emptied right before the
        // reaction under test.
        beats.calls.clear();
        Tuning::DebugPerfectMode = c.perfectMode;
        // Like the perfect mode above, both guard flags are written for each case, so nothing
        // carries over from the one before.
        m_runner.hit = c.guard == kHit;
        m_runner.respawnIssued = c.guard == kRespawn;
        std::string op = c.operation;
        if (op == "Success") beats.OnSuccess(instance, 0);
        if (op == "Failure") beats.OnFailure(instance, 0);
        if (op == "Hit") beats.OnHit(instance, 0);
        if (op == "Contact") beats.OnContact(instance, 0);
        if (op == "Kick") beats.OnKick(instance, 0);
        if (op == "Block") beats.OnBlock(instance, 0);
        std::string what = op + (c.perfectMode ? " in perfect mode" : "") + " guard " + std::to_string(c.guard);
        EXPECT_EQ(beats.calls, c.calls) << what;
        EXPECT_EQ(instance->IsDone(), c.done) << what;
        EXPECT_EQ(instance->IsMarkedForRemoval(), c.marked) << what;
        // The template ends with this pass, so the instance made from it goes first.
        m_instances.clear();
    }
}

// Each case's records go through one dispatch: the first list's kinds
// choose OnBlock or OnKick before OnContact, then the second list's OnHit,
// and a beat the defaults have dealt with gets no call after that.
TEST_F(BeatTest, DispatchRunsTheReactionsUntilTheBeatIsDone) {
    // One contact to be queued, with the list it goes to. Records for the hits list carry -1,
    // since the kind of contact matters in the first list.
    struct Record {
        bool hitList;
        int32_t code;
    };
    // A name in skipped is still recorded, but its default is left out, so a contact can happen
    // without the success it would lead to. In the first case the body contact runs OnBlock and
    // OnContact, the success finishes the beat, and the hit waiting in the other list then brings
    // no OnHit. Two hits likewise give a single failure.
    struct Case {
        std::vector<Record> records;
        std::vector<std::string> skipped;
        std::vector<std::string> calls;
    } const cases[] = {
        {{{false, kContactCodeBody}, {true, -1}}, {}, {"Block 0", "Contact 0", "Success 0"}},
        {{{false, kContactCodeKick}}, {}, {"Kick 0", "Contact 0", "Success 0"}},
        {{{false, kContactCodeOther}, {false, kContactCodeOther}}, {}, {"Contact 0", "Success 0"}},
        {{{true, -1}, {true, -1}}, {}, {"Hit 0", "Failure 0"}},
        // A contact that does not deal with the beat leaves it to the hit.
        {{{false, kContactCodeOther}, {true, -1}}, {"Contact"}, {"Contact 0", "Hit 0", "Failure 0"}},
    };
    // Both record lists belong to the physics world, and Spawn puts the beat's box into it, so it
    // has to exist before the first beat.
    PhysicsWorld* physics = CreatePhysicsWorld();
    for (const Case& c : cases) {
        RecordingTemplate beats(2, UnitBeatArgs());
        beats.skipped = c.skipped;
        std::unique_ptr<BeatInstance> instance(beats.Spawn(0, Placement(&beats, 1.0f, 0.0f)));
        beats.calls.clear();
        for (const Record& r : c.records) {
            ContactRecord record;
            record.instance = instance.get();
            record.player = &m_runner;
            record.code = r.code;
            (r.hitList ? physics->hits : physics->contacts).Append(record);
        }
        DispatchBeatContacts();
        EXPECT_EQ(beats.calls, c.calls) << "the case of " << c.calls.front();
        // Dispatch also drops the records it passed over because the beat was done. Left in a
        // list, they would reach the next case with a pointer to a destroyed instance.
        EXPECT_TRUE(physics->contacts.IsEmpty() && physics->hits.IsEmpty());
    }
    DestroyPhysicsWorld();
}

TEST_F(BeatTest, SceneListsSplitAtSemicolonsWithoutEmptyPiecesOrNoneYet) {
    // The list a;;none.yet;b has four pieces, of which the empty one and the placeholder are
    // dropped. The placeholder is matched by case and by its full length: none.yet2 begins with it
    // and none.ye is its beginning, yet both are kept as names.
    struct Case {
        const char* list;
        std::vector<std::string> names;
    } const cases[] = {
        {"a;;none.yet;b", {"a", "b"}},
        {"Scenes/one.qzscn", {"Scenes/one.qzscn"}},
        {"", {}},
        {";;", {}},
        {"none.yet", {}},
        {"a;b;", {"a", "b"}},
        {";a", {"a"}},
        // Only the exact placeholder stands for nothing.
        {"None.yet;none.yet2;none.ye", {"None.yet", "none.yet2", "none.ye"}},
        {nullptr, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(c.list), c.names) << (c.list != nullptr ? c.list : "(null)");
}

TEST(BeatTemplateScenes, EachNamedSceneOfAGroupIsLoadedOnceInOrder) {
    SceneFileDef plain;
    plain.nodes.push_back(PlainNode("plain", -1));
    LevelsDataDir data({{"Scenes/a.qzscn", SceneBytes(plain)}, {"Scenes/b.qzscn", SceneBytes(plain)}});
    SceneResource::RegisterType();
    {
        // The block ends the template's life, and with it its use of the scenes, before the scene
        // type is unregistered.
        BeatTemplateArgs args = UnitBeatArgs("scenes");
        args.sceneLists[0] = "Scenes/a.qzscn;;none.yet;Scenes/b.qzscn";
        args.sceneLists[2] = "none.yet;Scenes/b.qzscn";
        args.sceneLists[3] = "";
        BeatTemplate scenes(args);
        // Group 0 names two scenes around an empty piece and a placeholder. Group 2 drops its
        // placeholder, so the scene after it becomes index 0 of that group.
        const int counts[kBeatPartGroupCount] = {2, 0, 1, 0};
        for (int group = 0; group < kBeatPartGroupCount; ++group)
            EXPECT_EQ(scenes.GetPartSceneCount(group), counts[group]) << "group " << group;
        ResourceDatabase& database = ResourceManager::GetDatabase();
        // The database record holds the file name without its directory, so Scenes/a.qzscn is
        // found here as a.qzscn.
        auto nameOf = [&](SceneResource* scene) { return std::string(database.GetRecord(scene->id)->name); };
        EXPECT_EQ(nameOf(scenes.GetPartScene(0, 0)), "a.qzscn");
        EXPECT_EQ(nameOf(scenes.GetPartScene(0, 1)), "b.qzscn");
        // Groups 0 and 2 both name b.qzscn and get one and the same resource. An index past the
        // end of a group gives null, as the next check shows.
        EXPECT_EQ(scenes.GetPartScene(2, 0), scenes.GetPartScene(0, 1));
        EXPECT_EQ(scenes.GetPartScene(0, 2), nullptr);
        LevelsDataDir::Pump();
    }
    SceneResource::UnregisterType();
}

TEST(BeatTemplateScenes, ANameOfAnotherKindOfResourceIsFatal) {
    ExpectFatalRun(
        [] {
            LevelsDataDir data({{"Effects/x.qzefx", EffectsBytes(OneEmitter(1, 0.0f, 1.0f))}});
            // With the effects type registered, the name leads to an actual resource. What stops
            // the template is the kind of that resource, and the message gives both the path and
            // the template's name.
            EffectsResource::RegisterType();
            BeatTemplateArgs args = UnitBeatArgs("mixed");
            args.sceneLists[1] = "Effects/x.qzefx";
            BeatTemplate mixed(args);
        },
        "BeatTemplate: Effects/x.qzefx of mixed is not a scene");
}

TEST(BeatParams, AssignKeepsTheWordsEachTypeUses) {
    // Words are numbered from 1, and a type copies a run of them from the start: type 9 takes
    // words 1 and 2, type 13 takes twelve. Types that use no words, among them negative ones and
    // 1000, still hand over the type itself.
    struct Case {
        int32_t type;
        int words;  // words 1..words copied
    } const cases[] = {
        {1, 1},   {19, 1}, {82, 1}, {9, 2},  {18, 2}, {95, 2}, {12, 3}, {30, 3},
        {13, 12}, {2, 0},  {0, 0},  {83, 0}, {96, 0}, {-1, 0}, {-7, 0}, {1000, 0},
    };
    for (const Case& c : cases) {
        BeatParams src;
        src.type = c.type;
        // Word 1 gets 0xA0000001, word 2 gets 0xA0000002 and so on, so a word copied to the wrong
        // place would show.
        for (int n = 1; n <= kBeatParamsWordCount; ++n) src.SetWord(n, 0xA0000000u + static_cast<uint32_t>(n));
        BeatParams dst;
        // A leftover in the target shows that words the type does not use are zeroed: after type 9
        // word 12 reads 0, after type 13 it reads 0xA000000C.
        dst.SetWord(12, 77);
        BeatParams::Assign(dst, &src);
        EXPECT_EQ(dst.type, c.type);
        for (int n = 1; n <= kBeatParamsWordCount; ++n)
            EXPECT_EQ(dst.GetWord(n), n <= c.words ? src.GetWord(n) : 0u) << "type " << c.type << ", word " << n;
    }

    // Assigning from null resets the target instead of leaving it alone: its type becomes -1 and
    // its words 0.
    BeatParams none;
    none.type = 13;
    none.SetFloat(3, 2.5f);
    BeatParams::Assign(none, nullptr);
    EXPECT_EQ(none.type, -1);
    EXPECT_EQ(none.GetWord(3), 0u);

    // Floats are the words' bits.
    BeatParams shake;
    shake.type = 12;
    shake.SetFloat(1, -0.75f);
    // -0.75 is -1.5 * 2^-1, so the sign bit, the exponent 126 and the top fraction bit give
    // 0xBF400000.
    EXPECT_EQ(shake.GetWord(1), 0xBF400000u);
    EXPECT_EQ(shake.GetFloat(1), -0.75f);
    // Reading a word number outside the range gives 0, at either end.
    EXPECT_EQ(shake.GetWord(13), 0u);
    EXPECT_EQ(shake.GetWord(0), 0u);
}

TEST(BeatParams, AMenuNameIsCopiedUpToItsEndWithTheFollowByte) {
    // Type 15 is not copied as a plain run of words. The name goes over up to its terminator and
    // the follow byte goes over separately, so the x placed behind the end of PauseMenu and the 99
    // in word 10 do not reach the copy.
    BeatParams src;
    src.type = 15;
    const char name[] = "PauseMenu";
    for (int i = 0; name[i] != '\0'; ++i) src.SetByte(kBeatParamsMenuNameAt + i, static_cast<uint8_t>(name[i]));
    // Bytes after the name's end are not part of it.
    src.SetByte(kBeatParamsMenuNameAt + 20, 'x');
    src.SetByte(kBeatParamsFollowByteAt, 3);
    src.SetWord(10, 99);
    BeatParams dst;
    BeatParams::Assign(dst, &src);
    EXPECT_EQ(dst.type, 15);
    std::string copied;
    for (int i = 0; i < kBeatParamsMenuNameSize && dst.GetByte(kBeatParamsMenuNameAt + i) != 0; ++i)
        copied += static_cast<char>(dst.GetByte(kBeatParamsMenuNameAt + i));
    EXPECT_EQ(copied, "PauseMenu");
    EXPECT_EQ(dst.GetByte(kBeatParamsMenuNameAt + 20), 0);
    EXPECT_EQ(dst.GetByte(kBeatParamsFollowByteAt), 3);
    EXPECT_EQ(dst.GetWord(10), 0u);
    // The name's bytes are the words' bytes, low byte first.
    EXPECT_EQ(src.GetWord(1), 0x73756150u);  // "Paus"

    ExpectFatalRun(
        [] {
            // This name fills its field to the last byte and leaves no terminator, so the copy
            // stops the program instead of cutting the name short.
            BeatParams full;
            full.type = 15;
            for (int i = 0; i < kBeatParamsMenuNameSize; ++i) full.SetByte(kBeatParamsMenuNameAt + i, 'm');
            BeatParams copy;
            BeatParams::Assign(copy, &full);
        },
        "string: failed to copy string 'mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm'");
}

// Adds an effects file to the plain beat fixture, built in memory with two effects over a single
// emitter. The effect pools are started by the tests that play effects, while TearDown shuts them
// down in either case.
class BeatEffectsTest : public BeatTest {
protected:
    void SetUp() override {
        BeatTest::SetUp();
        ResourceManager::GetDatabase().Init(64);
        m_flat = std::make_unique<CountingFlatMaterial>();
        // "Spark" bursts one particle of a second's life and stops emitting after 0.05 s.
        EffectsFileDef def = OneEmitter(kEmitterStartBurst, 0.0f, 0.05f);
        // The place in this list is the effect's index: Spark is 0 and Fountain is 1.
        def.effects = {{"Spark", {0}}, {"Fountain", {0}}};
        m_bytes = EffectsBytes(def);
        m_effects = LoadEffectsBytes(m_bytes);
    }
    void TearDown() override {
        // The order follows who uses what: beats hand their effects to the pools, and the pools
        // play effects from the file, so the file is released after both. The material and the
        // database go last.
        BeatTest::TearDown();
        ShutdownEffectPools();
        m_effects->Release();
        m_flat.reset();
        ResourceManager::GetDatabase().Clear();
    }

    std::unique_ptr<CountingFlatMaterial> m_flat;
    std::string m_bytes;
    EffectsResource* m_effects = nullptr;
};

// GetEffectIndex does the lookup: it searches for the waiting name, keeps the result and empties
// the name. A name that is not found is emptied as well, so it is not searched for again and the
// slot stays at -1.
TEST_F(BeatEffectsTest, AnEffectNameIsLookedUpOnceThenCleared) {
    RecordingTemplate beats(2, UnitBeatArgs());
    beats.SetEffectName(0, "Spark");
    EXPECT_STREQ(beats.GetEffectName(0), "") << "a name is kept only with effects";
    EXPECT_EQ(beats.GetEffectIndex(0), -1);

    beats.SetEffects(m_effects);
    // One reference is the fixture's, the other the template's.
    EXPECT_EQ(m_effects->refCount, 2);
    beats.SetEffectName(0, "Fountain");
    beats.SetEffectName(1, "Missing");
    beats.SetEffectName(2, "spark");  // case matters
    EXPECT_STREQ(beats.GetEffectName(0), "Fountain");
    const int32_t expected[kBeatEffectSlotCount] = {1, -1, -1};
    for (int slot = 0; slot < kBeatEffectSlotCount; ++slot) {
        EXPECT_EQ(beats.GetEffectIndex(slot), expected[slot]) << "slot " << slot;
        EXPECT_STREQ(beats.GetEffectName(slot), "") << "slot " << slot << " resolved";
    }
    // A resolved index stays; a new name takes effect after SetEffects.
    beats.SetEffectName(0, "Spark");
    EXPECT_EQ(beats.GetEffectIndex(0), 1);
    // SetEffects forgets the resolved index even when the file is the one already set. The Spark
    // named just before does not survive it either, so slot 0 reads -1 until the name is given
    // again.
    beats.SetEffects(m_effects);
    EXPECT_EQ(m_effects->refCount, 2) << "setting the same effects keeps one reference";
    EXPECT_EQ(beats.GetEffectIndex(0), -1);
    beats.SetEffectName(0, "Spark");
    EXPECT_EQ(beats.GetEffectIndex(0), 0);
    // A slot number past the last slot reads as having no effect.
    EXPECT_EQ(beats.GetEffectIndex(3), -1);
    beats.SetEffects(nullptr);
    EXPECT_EQ(m_effects->refCount, 1);

    ExpectFatalRun(
        [&] {
            // A template without effects would not take the name at all, so the file is set again
            // first. The 32 characters and their terminator are then more than a slot can hold.
            beats.SetEffects(m_effects);
            beats.SetEffectName(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
        },
        "string: failed to copy string 'ABCDEFGHIJKLMNOPQRSTUVWXYZ012345'");
}

TEST_F(BeatEffectsTest, IdleAndActivatePlayTheirEffectsAndEffectsRunOnWhileTheRunnerRespawns) {
    InitEffectPools();
    RecordingTemplate beats(2, UnitBeatArgs());
    beats.SetEffects(m_effects);
    beats.SetEffectName(kBeatEffectIdle, "Spark");
    beats.SetEffectName(kBeatEffectActivate, "Fountain");
    BeatInstance* instance = Make(&beats, 30.0f, 1.0f);

    beats.OnIdle(instance, 0);
    beats.OnActivate(instance, 0);
    ASSERT_EQ(instance->GetEffectCount(), 2);
    EXPECT_EQ(instance->GetEffect(0)->effectIndex, 0);
    EXPECT_EQ(instance->GetEffect(1)->effectIndex, 1);
    m_runner.hit = true;
    beats.OnIdle(instance, 0);
    EXPECT_EQ(instance->GetEffectCount(), 2) << "no effect while the runner is hit";
    m_runner.hit = false;

    // The runner respawns: the beat's update and triggers wait, its effects
    // die out (one particle of a second) and go.
    m_runner.respawnIssued = true;
    m_runner.position = b2Vec2(6.0f, 0.0f);  // at the spawn distance
    beats.calls.clear();
    // The limit turns an effect that never ends into a failed check instead of an endless loop. At
    // sixty steps a second the one-second particle is gone after about 60 steps, which is why the
    // count has to lie between 55 and 70.
    int steps = 0;
    while (instance->GetEffectCount() > 0 && steps < 200) {
        instance->Update(kStep);
        ++steps;
    }
    EXPECT_EQ(instance->GetEffectCount(), 0);
    EXPECT_GT(steps, 55);
    EXPECT_LT(steps, 70);
    EXPECT_TRUE(beats.calls.empty()) << beats.calls.front();
    // The runner stands 24 units before the beat, close enough to spawn it, so the flag being off
    // shows that the triggers were held back.
    EXPECT_FALSE(instance->IsSpawned());
    EXPECT_EQ(m_flat->Users(), 0);

    // Reset and the destructor hand the effects to the pool, which lets them die out.
    m_runner.respawnIssued = false;
    // The first Spark goes to the pool on Reset, the second when its instance is destroyed.
    // Nothing updates the pool in between, so the first is still counted and the total comes to 2.
    beats.OnIdle(instance, 0);
    instance->Reset();
    EXPECT_EQ(instance->GetEffectCount(), 0);
    EXPECT_EQ(GetEffectPool(0)->GetEffectCount(), 1);
    beats.OnIdle(instance, 0);
    m_instances.clear();
    EXPECT_EQ(GetEffectPool(0)->GetEffectCount(), 2);
}

TEST_F(BeatEffectsTest, ABeatsEffectsAreMadeWithItSoPlayingThemAllocatesNothing) {
    InitEffectPools();
    RecordingTemplate beats(2, UnitBeatArgs());
    beats.SetEffects(m_effects);
    beats.SetEffectName(kBeatEffectIdle, "Spark");
    beats.SetEffectName(kBeatEffectActivate, "Fountain");
    // The file and the names are set before the beats are made, because a beat's effects are built
    // together with it from what its template has at that moment.
    BeatInstance* first = Make(&beats, 30.0f, 1.0f);
    BeatInstance* second = Make(&beats, 40.0f, 1.0f);

    // The template's own reactions, without the recording of the calls.
    const uint64_t before = GetAllocationCallCount();
    // Playing on two beats shows that the second has effects of its own and does not need to make
    // any after the first has used its set.
    for (BeatInstance* instance : {first, second}) {
        beats.BeatTemplate::OnIdle(instance, 0);
        beats.BeatTemplate::OnActivate(instance, 0);
    }
    EXPECT_EQ(GetAllocationCallCount() - before, 0u);
    EXPECT_EQ(first->GetEffectCount(), 2);
    EXPECT_EQ(second->GetEffectCount(), 2);
    m_instances.clear();
}

TEST_F(BeatTest, SpawnAsksForAnInstanceTwiceAtMostAndBoxesItInThePlayersLayer) {
    PhysicsWorld* physics = CreatePhysicsWorld();
    // nullInstances is how many creations give null before one succeeds. Spawn tries once more
    // after a null: with 1 the second call brings the beat, with 2 or 5 it gives up after two
    // calls and returns null itself.
    struct Case {
        int nullInstances;
        int calls;
        bool made;
    } const cases[] = {{0, 1, true}, {1, 2, true}, {2, 2, false}, {5, 2, false}};
    for (const Case& c : cases) {
        RecordingTemplate beats(2, UnitBeatArgs());
        beats.nullInstances = c.nullInstances;
        std::unique_ptr<BeatInstance> instance(beats.Spawn(2, Placement(&beats, 3.0f, 4.0f, 0)));
        EXPECT_EQ(beats.createCalls, c.calls) << c.nullInstances << " null instances first";
        EXPECT_EQ(instance != nullptr, c.made) << c.nullInstances << " null instances first";
        EXPECT_EQ(std::count(beats.calls.begin(), beats.calls.end(), "Create 2"), c.calls);
        if (instance == nullptr) continue;
        b2Body* body = instance->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(instance->GetPlayerIndex(), 2);
        EXPECT_EQ(body->GetType(), b2_kinematicBody);
        EXPECT_EQ(body->GetPosition(), b2Vec2(3.0f, 4.0f));
        const b2Filter& filter = body->GetFixtureList()->GetFilterData();
        // Player 2's layer is bit 2, which is 4, used as both category and mask. Box2D lets two
        // shapes touch when the category of each is in the other's mask, so beats made for
        // different players do not meet.
        EXPECT_EQ(filter.categoryBits, 1 << 2);
        EXPECT_EQ(filter.maskBits, 1 << 2);
        // The tag is the way back from a Box2D body to its beat. The body's user data and the
        // instance's contact tag are one object, which points at the instance.
        const PhysicsUserData* tag = GetPhysicsUserData(body);
        EXPECT_EQ(tag, instance->GetContactTag());
        EXPECT_EQ(tag->kind, kPhysicsBeat);
        EXPECT_EQ(tag->object, instance.get());
    }
    // The loop's instances are gone by now. The world has to outlive them, because their
    // destruction removes their bodies from it.
    EXPECT_EQ(physics->world->GetBodyCount(), 0) << "instances destroy their boxes";
    DestroyPhysicsWorld();
}

TEST_F(BeatTest, InstancesTakeRisingSerialIdsAndTheirRequestsOutliveThem) {
    // Parameters are taken over when their type is the template's. The template is of type 18, so
    // the coin keeps its 42, while the request of type 19 leaves its instance with type -1 and
    // zeroed words.
    RecordingTemplate beats(18, UnitBeatArgs());
    BeatSpawnRequest coin = Placement(&beats, 7.0f, -2.0f);
    coin.flag = 1;
    coin.params.type = 18;
    coin.params.SetInt(1, 42);
    BeatSpawnRequest other = coin;
    other.params.type = 19;

    BeatInstance* first = Make(&beats, 0.0f, 0.0f);
    m_instances.emplace_back(beats.CreateInstance(0, coin));
    BeatInstance* second = m_instances.back().get();
    m_instances.emplace_back(beats.CreateInstance(0, other));
    BeatInstance* third = m_instances.back().get();
    // The ids go on from those handed out earlier, so the first is checked against the lowest id
    // and the others against their neighbour.
    EXPECT_GE(first->GetSerialId(), kFirstBeatSerialId);
    EXPECT_EQ(second->GetSerialId(), first->GetSerialId() + 1);
    EXPECT_EQ(third->GetSerialId(), second->GetSerialId() + 1);
    EXPECT_EQ(second->GetPlacementFlag(), 1);
    EXPECT_EQ(second->GetParams().type, 18);
    EXPECT_EQ(second->GetParams().GetInt(1), 42);
    EXPECT_EQ(third->GetParams().type, -1) << "params of another type are not the instance's";
    EXPECT_EQ(third->GetParams().GetInt(1), 0);

    // The id is the key to the saved request, so it is read before the instance that holds it is
    // destroyed.
    uint64_t id = second->GetSerialId();
    m_instances.clear();
    const BeatSpawnRequest* saved = FindSavedBeatRequest(id);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->x, 7.0f);
    EXPECT_EQ(saved->y, -2.0f);
    EXPECT_EQ(saved->params.GetInt(1), 42);
    // A saved request still points at its template, so it must not be used for spawning once the
    // template is gone.
    EXPECT_EQ(saved->beatTemplate, &beats);
    ClearSavedBeatRequests();
    EXPECT_EQ(FindSavedBeatRequest(id), nullptr);
}

TEST_F(BeatTest, ResetPutsTheBeatBackOnItsPlacement) {
    CreatePhysicsWorld();
    RecordingTemplate beats(2, UnitBeatArgs());
    std::unique_ptr<BeatInstance> instance(beats.Spawn(0, Placement(&beats, 30.0f, 2.0f)));
    // Spawning already goes through Reset, so the state a new beat starts with is the one a later
    // Reset has to bring back.
    EXPECT_EQ(beats.calls, (std::vector<std::string>{"Create 0", "Reset 0"}));
    // Spawned, idle and activated as the runner passes; then dealt with and moved.
    m_runner.position = b2Vec2(6.0f, 0.0f);
    // The runner is 24 units before the beat here and 8 units before it at the next call, which
    // takes the beat through its triggers.
    instance->UpdateTriggers(kStep);
    m_runner.position = b2Vec2(22.0f, 0.0f);
    instance->UpdateTriggers(kStep);
    ASSERT_TRUE(instance->IsSpawned() && instance->IsIdle() && instance->IsActivated());
    // From here on the calls take the state off its starting values, so that a field Reset leaves
    // alone would show below.
    instance->SetDone(true);
    instance->SetSuccess(true);
    instance->MarkForRemoval();
    instance->SetVisible(false);
    instance->SetPosition(Vector4(12.0f, 5.0f, 0.0f, 0.0f), false);
    instance->SetVelocity3(Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    instance->SetMotionValue(2, 4.0f);
    instance->SetRotation(Vector4(0.0f, 0.0f, 90.0f, 0.0f));
    instance->SetAnimationSpeed(2.0f);
    instance->SetPartIndex(3);
    beats.calls.clear();

    instance->Reset();
    EXPECT_EQ(beats.calls, std::vector<std::string>{"Reset 0"});
    EXPECT_EQ(instance->GetPosition(), Vector4(30.0f, 2.0f, 0.0f, 0.0f));
    // The reset counts as a move: the previous position is where the beat stood before it, not the
    // placement.
    EXPECT_EQ(instance->GetPreviousPosition(), Vector4(12.0f, 5.0f, 0.0f, 0.0f));
    EXPECT_EQ(instance->GetBody()->GetPosition(), b2Vec2(30.0f, 2.0f));
    EXPECT_FALSE(instance->IsSpawned() || instance->IsIdle() || instance->IsActivated());
    EXPECT_FALSE(instance->IsDone() || instance->IsSuccess() || instance->IsMarkedForRemoval());
    EXPECT_TRUE(instance->IsVisible());
    EXPECT_EQ(instance->GetVelocity3(), Vector4());
    EXPECT_EQ(instance->GetMotionValue(2), 0.0f);
    EXPECT_EQ(instance->GetRotation(), Vector4());
    EXPECT_EQ(instance->GetAnimationSpeed(), 1.0f);
    EXPECT_EQ(instance->GetCurrentPartGroup(), 0);
    EXPECT_EQ(instance->GetCurrentPartIndex(), 0);
    instance.reset();
    DestroyPhysicsWorld();
}

// A beat one unit wide (-0.5 .. 0.5 about its x), the player camera at x 0.
TEST_F(BeatTest, CameraRangeBehindAndAhead) {
    // Behind the camera a beat is out once its right edge has passed the limit, unless it moves
    // right faster than 0.1. Ahead, its left edge has to be past the limit and the beat has to be
    // done or moving right faster than 0.1. At x 13.2 the left edge is 12.7, inside 12.75; at 13.3
    // it is 12.8. World 4 widens just the limit ahead: 26 - 0.5 = 25.5 is still in range, 26.1 -
    // 0.5 = 25.6 is not.
    struct Case {
        int world;
        float x;
        float vx;
        bool done;
        bool outside;
    } const cases[] = {
        {0, -13.3f, 0.0f, false, true},                                    // right edge -12.8 behind -12.75
        {0, -13.3f, 0.1f, false, true},                                    // 0.1 is not moving right
        {0, -13.3f, 0.2f, false, false},                                   // moving right, it may come back
        {0, -13.3f, -5.0f, true, true},  {0, -13.2f, 0.0f, false, false},  // its right edge still in range
        {0, 13.2f, 5.0f, true, false},                                     // its left edge still in range
        {0, 13.3f, 0.0f, false, false},                                    // ahead, waiting for the runner
        {0, 13.3f, 0.1f, false, false},  {0, 13.3f, 0.2f, false, true},    // ahead and moving away
        {0, 13.3f, -1.0f, true, true},                                     // ahead and done
        {4, 13.3f, 0.2f, false, false},                                    // world 4 keeps 25.5 ahead
        {4, 26.0f, 0.0f, true, false},                                     // left edge 25.5 is the edge itself
        {4, 26.1f, 0.2f, false, true},   {4, -13.3f, 0.0f, false, true},   // behind is as in other worlds
        {3, 13.3f, 0.2f, false, true},
    };
    RecordingTemplate beats(2, UnitBeatArgs());
    for (const Case& c : cases) {
        SetCurrentWorldIndex(c.world);
        BeatInstance* instance = Make(&beats, c.x, 0.0f);
        instance->SetVelocity(Vector4(c.vx, 0.0f, 0.0f, 0.0f));
        instance->SetDone(c.done);
        EXPECT_EQ(beats.IsOutsideCameraRange(instance), c.outside)
            << "world " << c.world << ", x " << c.x << ", vx " << c.vx << (c.done ? ", done" : "");
    }
    // The camera's own x counts, not the runner's.
    GetPlayerCamera(0)->GetLens()->Snap(Vector4(100.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    SetCurrentWorldIndex(0);
    // With the camera at 100 the right edge of this beat is 19.5 behind it, so it is out. Measured
    // from x 0 it would be standing ahead, waiting for the runner, and so in range.
    EXPECT_TRUE(beats.IsOutsideCameraRange(Make(&beats, 80.0f, 0.0f)));
    EXPECT_FALSE(beats.IsOutsideCameraRange(Make(&beats, 100.0f, 0.0f)));
}

TEST_F(BeatTest, OutOfRangeBeatsAreRetiredOnlyOnceSpawnedAndNotWhileTheRunnerRespawns) {
    RecordingTemplate beats(2, UnitBeatArgs());
    BeatInstance* instance = Make(&beats, 30.0f, 0.0f);
    instance->SetVelocity(Vector4(5.0f, 0.0f, 0.0f, 0.0f));  // moving away ahead of the camera
    beats.calls.clear();
    // The beat is past the limit and moving away, which would retire a spawned beat. Before its
    // spawn it is left alone, as the runner has yet to come near it.
    beats.Update(instance, kStep);
    EXPECT_FALSE(instance->IsMarkedForRemoval()) << "not spawned yet";
    m_runner.position = b2Vec2(6.0f, 0.0f);
    // Leaving out the default OnSpawn keeps the velocity of 5. The default would replace it with
    // the type's approach velocity, and the beat might no longer count as moving away.
    beats.skipped = {"Spawn"};
    instance->UpdateTriggers(0.0f);
    ASSERT_TRUE(instance->IsSpawned());
    m_runner.respawnIssued = true;
    beats.Update(instance, kStep);
    EXPECT_FALSE(instance->IsMarkedForRemoval()) << "the runner respawns";
    m_runner.respawnIssued = false;
    beats.calls.clear();
    // Now spawned, with no respawn going on, the beat is marked for removal before the type's own
    // reactions run, so no call is recorded. The next update finds it marked and leaves it alone.
    beats.Update(instance, kStep);
    EXPECT_TRUE(instance->IsMarkedForRemoval());
    EXPECT_TRUE(beats.calls.empty()) << "a beat out of range is not updated";
    beats.Update(instance, kStep);
    EXPECT_TRUE(beats.calls.empty()) << "nor once marked";
}

namespace {

// Points player 0's camera from eye with the orientation and a view that
// reaches viewAngle from its middle (a square view of that field of view).
void AimPlayerCamera(const Vector4& eye, const Quaternion& orientation, float viewAngle) {
    CameraView* lens = GetPlayerCamera(0)->GetLens();
    lens->Snap(eye, 0.0f);
    lens->SetRotation(orientation);
    lens->SetZoom(viewAngle, 0.0f);
    // An aspect of 1 makes the view as wide as it is high, so viewAngle holds sideways as well.
    lens->SetAspect(1.0f);
}

}  // namespace

// The eye 10 in front of the running plane looking along +z, the view
// reaching 0.5 rad from the middle; beats one unit wide.
TEST_F(BeatTest, CameraViewTestsTheEdgeOnTheCamerasSide) {
    // The edge is chosen by the side the beat is on as the camera sees it: its right edge when it
    // is to the camera's right, its left edge otherwise. Facing +z from 10 units away this is the
    // outer edge, so x 5 gives atan(5.5 / 10) = 0.503, past 0.5. Facing -z, the camera's right is
    // -x and the same rule picks the inner edge: x -5 gives atan(4.5 / 10) = 0.423, in view, and x
    // -6 gives 0.503 again.
    struct Case {
        float x;
        float z;
        Quaternion orientation;
        bool outside;
    } const cases[] = {
        {0.0f, 0.0f, Quaternion(0, 0, 0, 1), false},
        {4.9f, 0.0f, Quaternion(0, 0, 0, 1), false},  // right edge 5.4: atan 0.54 = 0.495
        {5.0f, 0.0f, Quaternion(0, 0, 0, 1), true},   // right edge 5.5: atan 0.55 = 0.503
        {-4.9f, 0.0f, Quaternion(0, 0, 0, 1), false},
        {-5.0f, 0.0f, Quaternion(0, 0, 0, 1), true},   // left edge -5.5
        {0.0f, -20.0f, Quaternion(0, 0, 0, 1), true},  // behind the eye
        // Turned half a turn about y, the view looks along -z and its right
        // is -x: a beat there is tested at its right edge, now the near one.
        {0.0f, -20.0f, Quaternion(0, 1, 0, 0), false},
        {-5.0f, -20.0f, Quaternion(0, 1, 0, 0), false},  // right edge -4.5
        {-6.0f, -20.0f, Quaternion(0, 1, 0, 0), true},   // right edge -5.5
        {6.0f, -20.0f, Quaternion(0, 1, 0, 0), true},    // left edge 5.5
    };
    RecordingTemplate beats(2, UnitBeatArgs());
    for (const Case& c : cases) {
        AimPlayerCamera(Vector4(0.0f, 0.0f, -10.0f, 0.0f), c.orientation, 0.5f);
        BeatInstance* instance = Make(&beats, c.x, 0.0f);
        // Make places the beat in x and y alone. The depth set here decides whether it lies before
        // or behind the eye.
        instance->SetPosition3(Vector4(c.x, 0.0f, c.z, 0.0f), true);
        EXPECT_EQ(beats.IsOutsideCameraView(instance), c.outside) << "x " << c.x << ", z " << c.z;
    }
}

TEST_F(BeatTest, ABeatStraightAheadIsInViewWhenRoundingPutsTheCosinePastOne) {
    // A camera orientation a rounding step longer than a unit quaternion
    // stretches the view direction by that much: the cosine of a point dead
    // ahead comes out just above 1.
    RecordingTemplate point(2, BeatTemplateArgs());
    // The literal rounds to the next float above 1, which is 1 + 2^-23, the smallest stretch that
    // a float can express there.
    const Quaternion stretched(0.0f, 0.0f, 0.0f, 1.0000001f);
    AimPlayerCamera(Vector4(0.0f, 0.0f, -10.0f, 0.0f), stretched, 0.5f);
    // The arc cosine of a value above 1 is not a number, and ordering comparisons with that are
    // false, so the result would hang on how the test is worded. The angle has to come out as 0
    // instead, which is inside 0.5 but, the test being strict, not inside a view angle of 0.
    EXPECT_FALSE(point.IsOutsideCameraView(Make(&point, 0.0f, 0.0f)));
    AimPlayerCamera(Vector4(0.0f, 0.0f, -10.0f, 0.0f), stretched, 0.0f);
    EXPECT_TRUE(point.IsOutsideCameraView(Make(&point, 0.0f, 0.0f))) << "angle 0 is not below a view angle of 0";
}

// The beat placed at (30, 2), the runner at x 6; at 4 units a beat and 160
// beats a minute the runner needs (24 - 0.1777778) / 10.666667 s to get there.
TEST_F(BeatTest, DefaultSpawnFliesTheBeatInAlongItsApproachVelocity) {
    // OnSpawn puts the beat back along its velocity by the time the runner needs, so that both
    // arrive at the placement together. That time is 23.8222222 / 10.6666667 = 2.2333333 s, so x
    // is 30 + 3 * 2.2333333 = 36.7 and y is 2 - 2.2333333 = -0.2333333. At speed 8 the time halves
    // to 1.1166667 s and x is 33.35. Without a run speed there is no such time, so the beat starts
    // on its placement but still gets its velocity.
    struct Case {
        const char* what;
        float speedX;
        float vx;
        float vy;
        bool hit;
        Vector4 position;
        Vector4 velocity;
    } const cases[] = {
        {"approaching", 4.0f, -3.0f, 1.0f, false, Vector4(36.7f, -0.2333333f, 0, 0), Vector4(-3.0f, 1.0f, 0, 0)},
        {"twice the run speed", 8.0f, -3.0f, 1.0f, false, Vector4(33.35f, 0.8833333f, 0, 0),
         Vector4(-3.0f, 1.0f, 0, 0)},
        {"standing", 4.0f, 0.0f, 0.0f, false, Vector4(30.0f, 2.0f, 0, 0), Vector4()},
        {"no run speed", 0.0f, -3.0f, 1.0f, false, Vector4(30.0f, 2.0f, 0, 0), Vector4(-3.0f, 1.0f, 0, 0)},
        {"the runner hit", 4.0f, -3.0f, 1.0f, true, Vector4(30.0f, 2.0f, 0, 0), Vector4()},
    };
    for (const Case& c : cases) {
        Tuning::TimingLevelSpeedX = c.speedX;
        BeatTemplateArgs args = UnitBeatArgs();
        args.approachVelocity[0] = c.vx;
        args.approachVelocity[1] = c.vy;
        RecordingTemplate beats(2, args);
        BeatInstance* instance = Make(&beats, 30.0f, 2.0f);
        m_runner.position = b2Vec2(6.0f, 0.0f);
        m_runner.hit = c.hit;
        beats.OnSpawn(instance, 0);
        Vector4 p = instance->GetPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << c.what;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        EXPECT_EQ(instance->GetVelocity(), c.velocity) << c.what;
        // The target is the placement, where the flight is to end. With the runner hit, the guard
        // keeps OnSpawn from setting anything, so target and velocity stay zero.
        EXPECT_EQ(instance->GetTarget(), c.hit ? Vector4() : Vector4(30.0f, 2.0f, 0.0f, 0.0f)) << c.what;
        m_instances.clear();
    }
}

TEST_F(BeatTest, MovesWithinTheFloatToleranceAreIgnoredUnlessForced) {
    CreatePhysicsWorld();
    RecordingTemplate beats(2, UnitBeatArgs());
    // Goes up by a number of neighbouring floats, so a case can sit exactly on the tolerance
    // whatever the size of its value.
    auto ulps = [](float value, int steps) {
        for (int i = 0; i < steps; ++i) value = std::nextafter(value, 1e9f);
        return value;
    };
    // A move is ignored when the difference on both axes is within 4 float steps or below 2^-19,
    // about 1.9e-6. Near 3 a step is 2^-22, so 1.5e-6 is about 6 steps and just the second rule
    // covers it. Near 5 a step is 2^-21, so 5 steps make 2.4e-6, which is outside both rules, and
    // one such axis is enough to move the beat.
    struct Case {
        const char* what;
        Vector4 to;
        bool force;
        bool moves;
    } const cases[] = {
        {"4 steps in x", Vector4(ulps(3.0f, 4), 5.0f, 0, 0), false, false},
        {"4 steps on both axes", Vector4(ulps(3.0f, 4), ulps(5.0f, 4), 0, 0), false, false},
        {"5 steps in y", Vector4(3.0f, ulps(5.0f, 5), 0, 0), false, true},
        {"below 2^-19", Vector4(3.0f + 1.5e-6f, 5.0f, 0, 0), false, false},
        {"4 steps, forced", Vector4(ulps(3.0f, 4), 5.0f, 0, 0), true, true},
        {"the same point, forced", Vector4(3.0f, 5.0f, 0, 0), true, true},
        {"a unit", Vector4(4.0f, 5.0f, 0, 0), false, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BeatInstance> instance(beats.Spawn(0, Placement(&beats, 3.0f, 5.0f)));
        b2Body* body = instance->GetBody();
        // Moved away behind the instance's back: only a rewrite puts it back.
        body->SetTransform(b2Vec2(-1.0f, -1.0f), 0.0f);
        instance->SetPosition(c.to, c.force);
        EXPECT_EQ(instance->GetPreviousPosition(), Vector4(3.0f, 5.0f, 0, 0)) << c.what;
        Vector4 expected = c.moves ? Vector4(c.to.x, c.to.y, 0, 0) : Vector4(3.0f, 5.0f, 0, 0);
        EXPECT_EQ(instance->GetPosition(), expected) << c.what;
        // An ignored move does not write the box either, which stays at (-1, -1). When the same
        // point is forced, the box is written again and returns to the beat.
        b2Vec2 bodyAt = c.moves ? b2Vec2(c.to.x, c.to.y) : b2Vec2(-1.0f, -1.0f);
        EXPECT_EQ(body->GetPosition(), bodyAt) << c.what;
    }
    // The third axis counts for SetPosition3 only.
    std::unique_ptr<BeatInstance> instance(beats.Spawn(0, Placement(&beats, 3.0f, 5.0f)));
    instance->SetPosition3(Vector4(3.0f, 5.0f, 2.0f, 0.0f), false);
    EXPECT_EQ(instance->GetPosition3(), Vector4(3.0f, 5.0f, 2.0f, 0.0f));
    // SetPosition works in the running plane: even when forced it drops the 7 and keeps the depth
    // of 2.
    instance->SetPosition(Vector4(3.0f, 5.0f, 7.0f, 0.0f), true);
    EXPECT_EQ(instance->GetPosition3(), Vector4(3.0f, 5.0f, 2.0f, 0.0f));
    instance.reset();
    DestroyPhysicsWorld();
}

namespace {

// A recording type whose update leaves a still, unspawned beat as it is.
class RestingTemplate : public RecordingTemplate {
public:
    using RecordingTemplate::RecordingTemplate;
    // The answer comes from a flag and not from the beat, so a case can withdraw the type's
    // consent while the beat itself stays still and unspawned.
    bool RestsOutOfReach(const BeatInstance*) const override { return rests; }
    bool rests = true;
};

}  // namespace

// A beat is at rest only while its update would change nothing on it: each
// case below takes one thing away from a still, unspawned beat.
TEST_F(BeatTest, OnlyAStillUntouchedBeatOfATypeThatSaysSoIsAtRest) {
    // The change is a plain function pointer, which the lambdas convert to because they capture
    // nothing; the beat and its type come in as arguments. A case alters one condition and leaves
    // the others as they were, so that one decides the result.
    struct Case {
        const char* what;
        void (*change)(BeatInstance* beat, RestingTemplate* type);
        bool atRest;
    };
    const Case cases[] = {
        {"a still beat", [](BeatInstance*, RestingTemplate*) {}, true},
        {"a type that does not say so", [](BeatInstance*, RestingTemplate* type) { type->rests = false; }, false},
        {"spawned", [](BeatInstance* beat, RestingTemplate*) { beat->SetSpawned(true); }, false},
        {"activated", [](BeatInstance* beat, RestingTemplate*) { beat->SetActivated(true); }, false},
        {"done", [](BeatInstance* beat, RestingTemplate*) { beat->SetDone(true); }, false},
        {"a success", [](BeatInstance* beat, RestingTemplate*) { beat->SetSuccess(true); }, false},
        {"marked for removal", [](BeatInstance* beat, RestingTemplate*) { beat->MarkForRemoval(); }, false},
        {"referenced", [](BeatInstance* beat, RestingTemplate*) { beat->AddReference(); }, false},
        {"moving in z only",
         [](BeatInstance* beat, RestingTemplate*) { beat->SetVelocity3(Vector4(0.0f, 0.0f, 0.5f, 0.0f)); }, false},
        {"moved since its last step",
         [](BeatInstance* beat, RestingTemplate*) { beat->SetPosition(Vector4(9.0f, 0.0f, 0.0f, 0.0f), false); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestingTemplate type(5, UnitBeatArgs());
        BeatInstance* beat = Make(&type, 40.0f, 0.0f);
        // A step of a runner far behind, and the place it settles at.
        beat->Update(kStep);
        // Setting the beat to where it already is makes its previous position equal to the current
        // one; otherwise it could still count as moved and the first case could not be at rest.
        // The last case undoes just this: moved to 9, its previous position is still 40.
        beat->SetPosition(beat->GetPosition(), false);
        c.change(beat, &type);
        EXPECT_EQ(beat->IsAtRest(), c.atRest);
        // The case that takes a reference gives it back here, before the beat is destroyed.
        if (beat->GetReferenceCount() > 0) beat->DropReference();
    }
}
