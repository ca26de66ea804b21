// Effect sets through the resource manager: the names looked up once on
// first use (waiting for the file), missing names and files, the retro
// worlds, and binding again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameEffectSet.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/levels/LevelsTestSupport.h"

namespace {

// The data directory serves the test file under this name, and the sets and EffectsResource::Get
// ask for it by the same name.
const char kModeFile[] = "Effects/Modes/Extra.qzefx";

// Indexed by the kGameEffect ids, so the order has to follow theirs.
const char* const kRoleNames[kGameEffectCount] = {"Trail",          "Collect",           "ModeUp",
                                                  "ChallengeStart", "ChallengeComplete", "Bonk",
                                                  "BlockImpact",    "RunDustCloud",      "RailDustCloud"};

// Every role but "Bonk", in another order than the roles, behind an effect
// of no role; each has one emitter of the flat material.
EffectsFileDef ModeEffects() {
    EffectsFileDef def = OneEmitter(kEmitterStartBurst, 0.0f, 0.05f);
    def.effects = {{"Sparkle", {0}}};
    // Filling from the last role down puts "Trail", the first role, at the end of the file, and
    // "Sparkle" takes index 0. A set that used the role number as a file index would return
    // "Sparkle" for "Trail".
    for (int id = kGameEffectCount - 1; id >= 0; --id)
        if (id != kGameEffectBonk) def.effects.push_back({kRoleNames[id], {0}});
    return def;
}

class GameEffectSetTest : public testing::Test {
protected:
    void SetUp() override {
        // The file has to be in place and the type registered before a test binds a set, since
        // Bind starts the load.
        m_data = std::make_unique<LevelsDataDir>(
            std::vector<std::pair<std::string, std::string>>{{kModeFile, EffectsBytes(ModeEffects())}});
        EffectsResource::RegisterType();
        m_flat = std::make_unique<CountingFlatMaterial>();
    }
    void TearDown() override {
        // The world index is global and would carry over into the next test.
        SetCurrentWorldIndex(-1);
        // A read still under way holds a reference to its file, so it is finished before the
        // material and the type go away.
        LevelsDataDir::Pump();
        m_flat.reset();
        EffectsResource::UnregisterType();
        m_data.reset();
    }

    // The name of what the set made, or "null"; the instance is deleted.
    static std::string Made(EffectInstance* instance) {
        // The name is copied before the instance is deleted.
        std::string name = instance != nullptr ? instance->name : "null";
        delete instance;
        return name;
    }

    std::unique_ptr<LevelsDataDir> m_data;
    std::unique_ptr<CountingFlatMaterial> m_flat;
};

}  // namespace

TEST_F(GameEffectSetTest, NamesAreLookedUpOnceOnFirstUseWaitingForTheFile) {
    GameEffectSet set(kModeFile);
    set.Bind();
    // Get adds a reference of the test's own, which keeps the file reachable for the checks and is
    // given back at the end.
    EffectsResource* file = EffectsResource::Get(kModeFile);
    ASSERT_EQ(file->loaded, 0) << "Bind does not wait";

    EXPECT_EQ(Made(set.GetEmitter(kGameEffectCollect)), "Collect");
    EXPECT_EQ(file->loaded, 1) << "the first use waits";

    // Renaming the effect inside the loaded file shows whether the set
    // looks the name up again.
    int collect = file->FindEffect("Collect");
    ASSERT_GE(collect, 0);
    // The effect record begins with its name, so this turns "Collect" into "Xollect" in the loaded
    // data. An instance made from a remembered index carries the new name, while a fresh search
    // for the old one fails.
    const_cast<uint8_t*>(file->GetEffectRecord(collect))[0] = 'X';
    EXPECT_EQ(Made(set.GetEmitter(kGameEffectCollect)), "Xollect") << "the index found first is kept";
    EXPECT_EQ(set.FindEffect("Collect"), -1) << "FindEffect asks the file each time";
    EXPECT_EQ(m_flat->Users(), 0);

    set.Release();
    file->Release();
}

TEST_F(GameEffectSetTest, EachRoleGivesItsEffectOrNullWhenTheFileLacksIt) {
    GameEffectSet set(kModeFile);
    set.Bind();
    for (uint32_t id = 0; id < kGameEffectCount; ++id) {
        EffectInstance* made = set.GetEmitter(id);
        if (id == kGameEffectBonk) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr) << kRoleNames[id];
        EXPECT_STREQ(made->name, kRoleNames[id]);
        // The previous instance was deleted at the end of its round, so the count is 1 each time
        // and not a running total.
        EXPECT_EQ(m_flat->Users(), 1) << "an instance of its own, emitting";
        delete made;
    }
    // One past the last role gives null instead of reading beyond the table of indices.
    EXPECT_EQ(set.GetEmitter(kGameEffectCount), nullptr);
    EXPECT_EQ(set.FindEffect("Bonk"), -1);
    // An effect without a role can still be reached by name, and its index goes straight into
    // CreateEffect.
    EXPECT_EQ(set.FindEffect("Sparkle"), 0);
    EXPECT_EQ(Made(set.CreateEffect(0)), "Sparkle");
    EXPECT_EQ(Made(set.CreateEffect(set.FindEffect("ModeUp"))), "ModeUp");
    EXPECT_EQ(set.CreateEffect(-1), nullptr);
    set.Release();
}

TEST_F(GameEffectSetTest, RetroWorldsGetNoEffectsAndNoWorldIsNotRetro) {
    GameEffectSet set(kModeFile);
    set.Bind();
    struct Case {
        int world;
        bool effects;
    } const cases[] = {{-1, true}, {0, true}, {4, true}, {5, false}, {6, false}};
    // Worlds 4 and 5 are the two sides of the limit. The set is bound once and has already given
    // out "Collect" before world 5 comes up, so the world has to be checked at each request, not
    // when the names are looked up.
    for (const Case& c : cases) {
        SetCurrentWorldIndex(c.world);
        std::string expected = c.effects ? "Collect" : "null";
        EXPECT_EQ(Made(set.GetEmitter(kGameEffectCollect)), expected) << "world " << c.world;
        EXPECT_EQ(Made(set.CreateEffect(set.FindEffect("Collect"))), expected) << "world " << c.world;
        EXPECT_GE(set.FindEffect("Collect"), 0) << "the names are still found in world " << c.world;
    }
    set.Release();
}

TEST_F(GameEffectSetTest, SetsWithoutAFileAnswerNothingAndBindingAgainLooksUpAgain) {
    // One set has a file name but was never bound, the other was bound without a name. Both must
    // answer alike, even for index 0, which exists in the real file.
    GameEffectSet unbound(kModeFile);
    GameEffectSet nameless(nullptr);
    nameless.Bind();
    for (GameEffectSet* set : {&unbound, &nameless}) {
        EXPECT_EQ(set->FindEffect("Trail"), -1);
        EXPECT_EQ(set->GetEmitter(kGameEffectTrail), nullptr);
        EXPECT_EQ(set->CreateEffect(0), nullptr);
    }

    EffectsResource* file = EffectsResource::Get(kModeFile);
    LevelsDataDir::Pump();  // the read holds a reference until it is in
    // Taken after the pump, so the reference of the read is gone and the counts below change
    // through the set alone.
    int held = file->refCount;
    GameEffectSet set(kModeFile);
    set.Bind();
    EXPECT_EQ(file->refCount, held + 1);
    EXPECT_EQ(Made(set.GetEmitter(kGameEffectTrail)), "Trail");
    set.Release();
    EXPECT_EQ(file->refCount, held);
    // The index found before the release must not be used any more, although the test's own
    // reference keeps the file loaded.
    EXPECT_EQ(set.GetEmitter(kGameEffectTrail), nullptr) << "released";
    set.Bind();
    EXPECT_EQ(Made(set.GetEmitter(kGameEffectTrail)), "Trail") << "bound again, the names are looked up again";
    // Bound a second time without a release in between, the set must not keep the reference of the
    // first Bind as well, or the file would outlive it.
    set.Bind();
    EXPECT_EQ(file->refCount, held + 1) << "binding twice holds one reference";
    set.Release();
    file->Release();
}
