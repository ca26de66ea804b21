// The boss beats of worlds 3 and 4: the lane beats' idle, tick and strike
// against the Cyber boss, the pattern leader's calls and the placing of its
// pattern, the registered note beat's fixed sound, and the beat that hits
// the Gears boss.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/LateBossBeats.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/beats/BeatFamilyTestKit.h"
#include "tests/support/CapturedLog.h"

namespace {

// Integer word 1 carries the pattern group, which the leader beat counts from 1 to 6.
BeatParams GroupParams(int32_t type, int32_t group) {
    BeatParams params;
    params.type = type;
    params.SetInt(1, group);
    return params;
}

class LateBossBeatsTest : public BeatFamilyTest {
protected:
    // The Cyber boss of the level, its machine at x 20.
    CyberBoss* PlayCyberLevel() {
        auto* boss = new CyberBoss();
        boss->position.x = 20.0f;
        PlayLevel(3, 19, boss);
        return boss;
    }
    // The params go onto the request after Placement has filled it, since the instance is built
    // from the request as it then stands. m_beats keeps the instance, and the returned pointer
    // lasts as long as that entry.
    BeatInstance* MakeWithParams(BeatTemplate* beatTemplate, float x, float y, const BeatParams& params) {
        BeatSpawnRequest request = Placement(beatTemplate, x, y);
        request.params = params;
        m_beats.emplace_back(beatTemplate->CreateInstance(0, request));
        return m_beats.back().get();
    }
};

}  // namespace

// Two updates are traced for each type: in the first the beat is past the strike point but too
// near the runner, so it only idles and ticks; in the second the runner is far enough behind and
// it strikes.
TEST_F(LateBossBeatsTest, LaneBeatsAboveTheTrackIdleTickAndStrikeOnceAndLowerOnesNever) {
    BeatType78Template t78(UnitBeatArgs());
    BeatType79Template t79(UnitBeatArgs());
    BeatType80Template t80(UnitBeatArgs());
    BeatType81Template t81(UnitBeatArgs());
    for (CyberBossBeatTemplate* lane :
         {static_cast<CyberBossBeatTemplate*>(&t78), static_cast<CyberBossBeatTemplate*>(&t79),
          static_cast<CyberBossBeatTemplate*>(&t80), static_cast<CyberBossBeatTemplate*>(&t81)}) {
        // The height bound is strict: exactly 66 does nothing, 66.01 acts.
        for (float y : {66.0f, 66.01f}) {
            const std::string what = "type " + std::to_string(lane->GetType()) + " at y " + std::to_string(y);
            CyberBoss* boss = PlayCyberLevel();
            Sounds().clear();
            // The strike point lies at bx - 6.5 + 3.35 = 16.85; this beat passes it in this frame.
            BeatInstance* beat = MakeBeat(lane, 16.8f, y);
            ASSERT_EQ(boss->GetUnassigned().Num(), 1) << what;
            EXPECT_EQ(boss->GetUnassigned()[0], beat) << what;
            beat->SetSpawned(true);
            m_player.position.x = 15.0f;  // the beat is less than 3.35 ahead
            lane->UpdateInstance(beat, kStep);
            bool acts = y > 66.0f;
            EXPECT_EQ(beat->IsIdle(), acts) << what;
            ASSERT_EQ(Sounds().size(), acts ? 1u : 0u) << what;
            if (acts) {
                EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(14)) << what;
                EXPECT_EQ(Sounds()[0].volume, KeyVolume(400)) << what;
                EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat) << what;
            }
            // The beat is past the strike point, but 16.8 - 15 = 1.8 is short of the 3.35 lead
            // over the runner that a strike needs.
            EXPECT_FALSE(beat->IsDone()) << what;

            m_player.position.x = 13.0f;  // now 3.8 ahead
            lane->UpdateInstance(beat, kStep);
            EXPECT_EQ(beat->IsDone(), acts) << what;
            EXPECT_EQ(beat->IsSuccess(), acts) << what;
            EXPECT_EQ(beat->IsVisible(), !acts) << what;
            // The strike hides the beat, completes it as a success and raises the boss's cue in
            // the same update.
            EXPECT_EQ(boss->laneCue, acts) << what;
            // Once only.
            boss->laneCue = false;
            lane->UpdateInstance(beat, kStep);
            EXPECT_FALSE(boss->laneCue) << what;
        }
    }
}

// Takes away one condition at a time: the spawn flag, an active player, and the right boss.
TEST_F(LateBossBeatsTest, LaneBeatsWaitForTheSpawnTriggerAndNeedTheirBossAndARunner) {
    BeatType80Template lane(UnitBeatArgs());
    CyberBoss* boss = PlayCyberLevel();
    // At 12 the beat is already past the strike point of 16.85 and, with the runner at 0, 12 ahead
    // of it, so only the missing spawn flag holds it back.
    BeatInstance* beat = MakeBeat(&lane, 12.0f, 70.0f);
    m_player.position.x = 0.0f;
    lane.UpdateInstance(beat, kStep);
    EXPECT_FALSE(beat->IsIdle()) << "not spawned yet";
    EXPECT_FALSE(beat->IsDone());

    // The trigger's own idle leaves the flag for the update.
    beat->SetSpawned(true);
    beat->SetIdle(true);
    // OnIdle takes back the idle flag that is already set; the update then raises it itself once
    // the beat has reached the boss's point.
    lane.OnIdle(beat, 0);
    EXPECT_FALSE(beat->IsIdle());

    // No active player: it idles by the boss, but nothing measures the runner.
    DeactivatePlayer(0);
    lane.UpdateInstance(beat, kStep);
    EXPECT_TRUE(beat->IsIdle());
    EXPECT_FALSE(beat->IsDone());
    ActivatePlayer(0);

    // Another world's boss, or none: the beat only moves.
    for (LevelBoss* other : {static_cast<LevelBoss*>(new GearsBoss()), static_cast<LevelBoss*>(nullptr)}) {
        PlayLevel(4, 19, other);
        BeatInstance* lone = MakeBeat(&lane, 12.0f, 70.0f);
        lone->SetSpawned(true);
        // 12 + 6 * 0.5 = 15: the ordinary movement still runs without the Cyber boss.
        lone->SetVelocity(Vector4(6.0f, 0.0f, 0.0f, 0.0f));
        lane.UpdateInstance(lone, 0.5f);
        EXPECT_FLOAT_EQ(lone->GetPosition().x, 15.0f);
        EXPECT_FALSE(lone->IsIdle());
        EXPECT_FALSE(lone->IsDone());
    }
    EXPECT_EQ(boss->laneCue, false);
}

// Each case fills a boss with patterns, sets it to a phase and a place in the order, spawns one
// trigger, and checks the new state and that only the handed-out pattern moved.
TEST_F(LateBossBeatsTest, ATriggerHandsOutAPatternOfItsGroupOrPhaseAndMovesItToTheTrigger) {
    const struct {
        int32_t group;  // the trigger's group number
        // Phases count from 0 and groups from 1, so group 3 belongs to phase 2. The index counts
        // the patterns already handed out in that phase.
        int phase, index;
        int phaseAfter, indexAfter;
        bool path;  // the rider sent on a path
    } cases[] = {
        {3, 1, 0, 2, 1, false},  // groups 3 and 5 set the phase
        {5, 1, 0, 4, 1, false},
        {4, 0, 0, 1, 1, false},  // any other higher group advances it by one
        {2, 0, 2, 1, 1, false},
        {4, 1, 0, 2, 1, false},  // into phase 2 by one: that group's order, not group 1's
        {6, 4, 0, 5, 1, false},
        {3, 2, 0, 2, 1, false},  // the phase's own group
        {3, 2, 1, 2, 2, true},   // its second trigger also sends the rider
        {3, 3, 1, 3, 2, true},   // a lower group: the current phase's pattern
        {1, 0, 1, 0, 2, true},
        {3, 2, 2, 2, 1, false},  // past the group's two patterns: shuffled again, from the first
    };
    BeatType82Template leader(UnitBeatArgs());
    BeatType83Template note(UnitBeatArgs());
    for (const auto& c : cases) {
        const std::string what = "group " + std::to_string(c.group) + " in phase " + std::to_string(c.phase) +
                                 " after " + std::to_string(c.index);
        CyberBoss* boss = PlayCyberLevel();
        // Two patterns in each group, one note beat each, 3 along and 1 up from its anchor.
        BeatInstance* members[kCyberBossPatternGroupCount][2];
        for (int g = 0; g < kCyberBossPatternGroupCount; ++g)
            for (int k = 0; k < 2; ++k) {
                // Anchors stand 100 apart, more than the 65 their areas span, so a note beat can
                // lie in one area only. Group index 2 with pattern 1 gives an anchor at 500 and a
                // note at 503.
                const float x = 100.0f * static_cast<float>(2 * g + k);
                MakeWithParams(&leader, x, 40.0f, GroupParams(82, g + 1));
                members[g][k] = MakeBeat(&note, x + 3.0f, 41.0f);
            }
        ASSERT_EQ(boss->GetUnassigned().Num(), 0) << what;
        boss->StartPhase(c.phase);
        boss->patternIndex = c.index;

        // At height 68 the leader is a trigger only, so it adds no pattern of its own to the
        // group.
        BeatInstance* trigger = MakeWithParams(&leader, 2000.0f, 68.0f, GroupParams(82, c.group));
        leader.OnSpawn(trigger, 0);
        EXPECT_EQ(boss->patternPhase, c.phaseAfter) << what;
        EXPECT_EQ(boss->patternIndex, c.indexAfter) << what;
        EXPECT_EQ(boss->rider.pathIndex >= 0, c.path) << what;
        // The pattern handed out is the one the order gives for this phase.
        ASSERT_EQ(boss->GetPatternOrderGroup(), c.phaseAfter) << what;
        ASSERT_EQ(boss->GetPatternOrder().Num(), 2) << what;
        // The order is shuffled, so the test reads it instead of assuming it. The index has
        // already moved on by one, hence the - 1: after the first pattern it is 1 and the pattern
        // is entry 0.
        const int handed = boss->GetPatternOrder()[c.indexAfter - 1];
        for (int g = 0; g < kCyberBossPatternGroupCount; ++g)
            for (int k = 0; k < 2; ++k) {
                // The phase number is also the index of its group, so it can be compared with g
                // directly.
                const bool moved = g == c.phaseAfter && k == handed;
                const Vector4 at = members[g][k]->GetPosition();
                // The member keeps its offset from the anchor: 2000 + 3 and 68 + 1 when moved, its
                // placed position otherwise.
                EXPECT_FLOAT_EQ(at.x, moved ? 2003.0f : 100.0f * static_cast<float>(2 * g + k) + 3.0f) << what;
                EXPECT_FLOAT_EQ(at.y, moved ? 69.0f : 41.0f) << what;
            }
    }

    // Below 67 a leader is only an anchor, from 67 up to 68 both, at 68 only a trigger.
    CyberBoss* boss = PlayCyberLevel();
    BeatInstance* anchor = MakeWithParams(&leader, 300.0f, 66.9f, GroupParams(82, 3));
    MakeWithParams(&leader, 300.0f, 67.0f, GroupParams(82, 3));
    BeatInstance* trigger = MakeWithParams(&leader, 300.0f, 68.0f, GroupParams(82, 3));
    ASSERT_EQ(boss->GetGroup(2).Num(), 2);
    // Phase 1 lies below group 3's phase 2, so a leader that acted as a trigger would show as a
    // change.
    boss->patternPhase = 1;
    leader.OnSpawn(anchor, 0);
    EXPECT_EQ(boss->patternPhase, 1) << "not a trigger";
    leader.OnSpawn(trigger, 0);
    EXPECT_EQ(boss->patternPhase, 2);
    EXPECT_EQ(boss->patternIndex, 1);
}

// Membership must not depend on the load order: a beat looks through the anchors already known,
// and an anchor collects the beats still unassigned.
TEST_F(LateBossBeatsTest, PatternBeatsJoinTheFirstAnchorWhoseAreaHoldsThemWhicheverRegistersFirst) {
    BeatType82Template leader(UnitBeatArgs());
    BeatType83Template note(UnitBeatArgs());
    BeatType80Template lane(UnitBeatArgs());
    // Offsets from an anchor at (100, 40): the area is strict on every side.
    const struct {
        // The pairs straddle the four edges: from 1 behind the anchor to 64 ahead and from 2 below
        // it to 10 above, here x 99 to 164 and y 38 to 50.
        float dx, dy;
        bool inside;
    } offsets[] = {
        {-1.0f, 0.0f, false}, {-0.99f, 0.0f, true}, {63.99f, 0.0f, true}, {64.0f, 0.0f, false},
        {0.0f, -2.0f, false}, {0.0f, -1.99f, true}, {0.0f, 9.99f, true},  {0.0f, 10.0f, false},
    };
    for (bool anchorFirst : {true, false}) {
        const std::string what = anchorFirst ? "anchor first" : "members first";
        CyberBoss* boss = PlayCyberLevel();
        if (anchorFirst) MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 2));
        std::set<BeatInstance*> inside;
        std::set<BeatInstance*> outside;
        for (const auto& o : offsets) {
            BeatInstance* beat =
                MakeBeat(o.inside ? static_cast<BeatTemplate*>(&lane) : &note, 100.0f + o.dx, 40.0f + o.dy);
            (o.inside ? inside : outside).insert(beat);
        }
        if (!anchorFirst) MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 2));
        ASSERT_EQ(boss->GetGroup(1).Num(), 1) << what;
        const PatternRecord& record = boss->GetGroup(1)[0];
        EXPECT_FLOAT_EQ(record.anchorX, 100.0f) << what;
        EXPECT_FLOAT_EQ(record.anchorY, 40.0f) << what;
        // Compared as sets, since the order in which the members joined does not matter here.
        EXPECT_EQ(std::set<BeatInstance*>(record.members.begin(), record.members.end()), inside) << what;
        EXPECT_EQ(std::set<BeatInstance*>(boss->GetUnassigned().begin(), boss->GetUnassigned().end()), outside) << what;
    }

    // A beat in two areas joins the first record, by group and then by order.
    CyberBoss* boss = PlayCyberLevel();
    // A beat at 130 lies in all three areas (99 to 164, 119 to 184, 109 to 174). Group 4
    // registered first, yet the search goes by group number, so group 2 wins, and within it the
    // earlier anchor at 120.
    MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 4));
    MakeWithParams(&leader, 120.0f, 40.0f, GroupParams(82, 2));
    MakeWithParams(&leader, 110.0f, 40.0f, GroupParams(82, 2));
    BeatInstance* shared = MakeBeat(&note, 130.0f, 41.0f);
    ASSERT_EQ(boss->GetGroup(1).Num(), 2);
    EXPECT_EQ(boss->GetGroup(1)[0].members.Num(), 1);
    EXPECT_EQ(boss->GetGroup(1)[0].members[0], shared);
    EXPECT_EQ(boss->GetGroup(1)[1].members.Num(), 0);
    EXPECT_EQ(boss->GetGroup(3)[0].members.Num(), 0);
    // Before its anchors, it goes with the first anchor to register.
    boss = PlayCyberLevel();
    // With no anchor yet the beat waits as unassigned. The group 4 anchor takes it off that list
    // on registering, so the group 2 anchor finds nothing left to take.
    shared = MakeBeat(&note, 130.0f, 41.0f);
    MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 4));
    MakeWithParams(&leader, 120.0f, 40.0f, GroupParams(82, 2));
    EXPECT_EQ(boss->GetGroup(3)[0].members.Num(), 1);
    EXPECT_EQ(boss->GetGroup(1)[0].members.Num(), 0);
    EXPECT_EQ(boss->GetUnassigned().Num(), 0);
}

// Two patterns are handed out in turn, crossing a phase change, so the reset has moved beats, a
// done beat and an advanced phase to undo.
TEST_F(LateBossBeatsTest, AResetPutsEveryPatternBackAndStartsThePhasesOver) {
    BeatType82Template leader(UnitBeatArgs());
    BeatType80Template lane(UnitBeatArgs());
    CyberBoss* boss = PlayCyberLevel();
    MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 1));
    MakeWithParams(&leader, 300.0f, 40.0f, GroupParams(82, 2));
    BeatInstance* first = MakeBeat(&lane, 103.0f, 42.0f);
    BeatInstance* second = MakeBeat(&lane, 305.0f, 41.0f);
    boss->StartPhase(0);
    BeatInstance* trigger = MakeWithParams(&leader, 500.0f, 68.0f, GroupParams(82, 1));
    leader.OnSpawn(trigger, 0);
    // Group 2 is above phase 0's group 1, so this trigger moves on to phase 1 and its pattern: 900
    // + 5 = 905.
    BeatInstance* next = MakeWithParams(&leader, 900.0f, 68.0f, GroupParams(82, 2));
    leader.OnSpawn(next, 0);
    ASSERT_FLOAT_EQ(first->GetPosition().x, 503.0f);
    ASSERT_FLOAT_EQ(second->GetPosition().x, 905.0f);
    second->SetDone(true);
    ASSERT_EQ(boss->patternPhase, 1);

    // Members go back to where they were placed, not to where a trigger last moved them.
    boss->Reset();
    EXPECT_EQ(boss->patternPhase, 0);
    EXPECT_EQ(boss->patternIndex, 0);
    EXPECT_FLOAT_EQ(first->GetPosition().x, 103.0f);
    EXPECT_FLOAT_EQ(first->GetPosition().y, 42.0f);
    EXPECT_FLOAT_EQ(second->GetPosition().x, 305.0f);
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(boss->GetPatternOrderGroup(), 1) << "the order stays until the next phase change";
}

TEST_F(LateBossBeatsTest, AGroupNumberOutsideOneToSixIsLoggedAndIgnored) {
    BeatType82Template leader(UnitBeatArgs());
    // The boss keeps a group under its number less one, so 0 and 7 fall just outside either end of
    // the six groups.
    for (int32_t group : {0, 7, -1, 1000000}) {
        CyberBoss* boss = PlayCyberLevel();
        CapturedLog log;
        BeatInstance* anchor = MakeWithParams(&leader, 10.0f, 40.0f, GroupParams(82, group));
        BeatInstance* trigger = MakeWithParams(&leader, 10.0f, 68.0f, GroupParams(82, group));
        leader.OnSpawn(trigger, 0);
        (void)anchor;
        for (int g = 0; g < kCyberBossPatternGroupCount; ++g) EXPECT_EQ(boss->GetGroup(g).Num(), 0) << group;
        EXPECT_EQ(boss->GetUnassigned().Num(), 0) << group;
        EXPECT_EQ(boss->patternPhase, 0) << group;
        EXPECT_EQ(boss->patternIndex, 0) << group;
        EXPECT_EQ(boss->rider.pathIndex, -1) << group;
        const std::string line = "BeatType82Template: group " + std::to_string(group) + " of unit is not 1 to 6";
        // One line comes from the anchor and one from the trigger, so neither path skips the range
        // check.
        EXPECT_EQ(CapturedLog::Count(line), 2) << CapturedLog::Text();
    }

    // The library's record gives the group of a placement without params.
    BeatParams record = GroupParams(82, 3);
    BeatTemplateArgs args = UnitBeatArgs();
    args.params = &record;
    BeatType82Template fromLibrary(args);
    CyberBoss* boss = PlayCyberLevel();
    boss->patternPhase = 1;
    fromLibrary.OnSpawn(MakeBeat(&fromLibrary, 10.0f, 68.0f), 0);
    // Group 3 is above phase 1's group 2, so the phase still advances to 2 although that group is
    // empty.
    EXPECT_EQ(boss->patternPhase, 2);
    // A group without patterns hands out nothing.
    EXPECT_EQ(boss->GetCurrentPattern(), nullptr);
    EXPECT_EQ(boss->GetPatternOrder().Num(), 0);
}

TEST_F(LateBossBeatsTest, APatternIsPutBackAroundTheLeaderAsItLayAroundItsAnchor) {
    BeatType80Template lane(UnitBeatArgs());
    BeatType83Template note(UnitBeatArgs());
    BeatType82Template leader(UnitBeatArgs());
    CyberBoss* boss = PlayCyberLevel();
    MakeWithParams(&leader, 100.0f, 40.0f, GroupParams(82, 3));
    // The offsets from the anchor at (100, 40) are (3, 2) for the lane beat and (10, 1) for the
    // note beat.
    BeatInstance* laneBeat = MakeBeat(&lane, 103.0f, 42.0f);
    BeatInstance* noteBeat = MakeBeat(&note, 110.0f, 41.0f);
    ASSERT_EQ(boss->GetGroup(2).Num(), 1);
    ASSERT_EQ(boss->GetGroup(2)[0].members.Num(), 2);
    // Both beats are moved away and given other depths, so the later positions can come only from
    // the stored offsets, and the depths show what each type keeps.
    noteBeat->SetPosition3(Vector4(150.0f, 45.0f, 2.0f, 0.0f), false);
    laneBeat->SetPosition3(Vector4(180.0f, 45.0f, -3.0f, 0.0f), false);
    laneBeat->SetDone(true);
    boss->patternPhase = 1;

    BeatInstance* trigger = MakeWithParams(&leader, 500.0f, 68.0f, GroupParams(82, 3));
    leader.OnSpawn(trigger, 0);
    Vector4 at = laneBeat->GetPosition3();
    EXPECT_FLOAT_EQ(at.x, 503.0f);
    EXPECT_FLOAT_EQ(at.y, 70.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f) << "a lane beat goes to the lane depth";
    EXPECT_FALSE(laneBeat->IsDone()) << "put back to its placed state first";
    at = noteBeat->GetPosition3();
    EXPECT_FLOAT_EQ(at.x, 510.0f);
    EXPECT_FLOAT_EQ(at.y, 69.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f) << "another type keeps its depth";

    // The next trigger of the phase finds no second pattern: the group's
    // order starts over, and its only pattern is handed out again.
    laneBeat->SetPosition(Vector4(1.0f, 1.0f, 0.0f, 0.0f), false);
    leader.OnSpawn(trigger, 0);
    EXPECT_FLOAT_EQ(laneBeat->GetPosition().x, 503.0f);
    // A restarted order counts from the beginning, so the index is 1 again and not 2.
    EXPECT_EQ(boss->patternIndex, 1);
}

TEST_F(LateBossBeatsTest, TheRegisteredNoteBeatPlaysItsRecordsFixedSoundUnlessPlacedWithItsOwn) {
    BeatParams record;
    record.type = 83;
    // Integer word 1 is the sound event, used as it stands, and float word 2 its volume.
    record.SetInt(1, 5000);
    record.SetFloat(2, 0.5f);
    BeatTemplateArgs args = UnitBeatArgs();
    args.params = &record;
    BeatType83Template fixed(args);
    BeatType83Template plain(UnitBeatArgs());
    CyberBoss* boss = PlayCyberLevel();

    BeatParams own;
    own.type = 83;
    own.SetInt(1, 301);
    own.SetFloat(2, 0.25f);
    const struct {
        BeatType83Template* beatTemplate;
        // Null places the beat without params, which leaves the template's record, or else the
        // plain note, to decide the sound.
        const BeatParams* placed;
        int event;
        float volume;
    } cases[] = {
        {&fixed, nullptr, 5000, 0.5f},
        {&fixed, &own, 301, 0.25f},
        {&plain, nullptr, kNote, KeyVolume(2)},
    };
    for (const auto& c : cases) {
        Sounds().clear();
        BeatInstance* beat = c.placed != nullptr ? MakeWithParams(c.beatTemplate, 5.0f, 1.0f, *c.placed)
                                                 : MakeBeat(c.beatTemplate, 5.0f, 1.0f);
        EXPECT_EQ(boss->GetUnassigned()[boss->GetUnassigned().Num() - 1], beat) << "in no pattern";
        c.beatTemplate->OnContact(beat, 0);
        ASSERT_EQ(Sounds().size(), 1u) << c.event;
        EXPECT_EQ(Sounds()[0].eventIndex, c.event);
        EXPECT_EQ(Sounds()[0].volume, c.volume);
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        EXPECT_TRUE(beat->IsDone());
    }
    EXPECT_EQ(fixed.GetType(), 83);
}

TEST_F(LateBossBeatsTest, TheGearsBeatHitsItsBossOnceAndStaysInPlayBehindTheCamera) {
    BeatType89Template beat(UnitBeatArgs());
    auto* boss = new GearsBoss();
    boss->position.x = 40.0f;
    PlayLevel(4, 19, boss);
    BeatInstance* instance = MakeBeat(&beat, 41.0f, 3.0f);
    instance->SetVelocity(Vector4(30.0f, 0.0f, 0.0f, 0.0f));
    int hits = 0;
    for (int i = 0; i < 10; ++i) {
        beat.UpdateInstance(instance, kStep);  // half a unit a step
        // The flag is cleared after each count, so a second hit would be counted too.
        if (boss->hit) {
            ++hits;
            boss->hit = false;
        }
    }
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(instance->IsSuccess());
    // The hit marks a success but does not finish the beat, which stays in play.
    EXPECT_FALSE(instance->IsDone());

    // Out of range only 17 behind the camera window's left edge, once spawned and not while respawning.
    float left = GetPlayerCamera(0)->GetViewPosition().x - 12.75f;
    // 10 behind the left edge is within the 17 allowed, 17.5 is beyond it.
    instance->SetPosition(Vector4(left - 10.0f, 3.0f, 0.0f, 0.0f), false);
    EXPECT_FALSE(beat.IsOutOfRange(instance));
    instance->SetPosition(Vector4(left - 17.5f, 3.0f, 0.0f, 0.0f), false);
    EXPECT_FALSE(beat.IsOutOfRange(instance)) << "not spawned";
    instance->SetSpawned(true);
    EXPECT_TRUE(beat.IsOutOfRange(instance));
    // Position and spawn flag stay as they were, so the respawn alone turns the answer back to
    // false.
    m_player.respawnIssued = true;
    EXPECT_FALSE(beat.IsOutOfRange(instance));
    m_player.respawnIssued = false;

    // In a level without the Gears boss nothing is hit.
    PlayLevel(3, 19, new CyberBoss());
    BeatInstance* elsewhere = MakeBeat(&beat, 41.5f, 3.0f);
    beat.UpdateInstance(elsewhere, 0.0f);
    EXPECT_FALSE(elsewhere->IsSuccess());
}
