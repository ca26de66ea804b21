/*
 * Sets up and tears down the boss beat tests, puts a boss into its world's level, and judges
 * whether a beat has signalled it. SetUp changes the input slot after the family fixture is up,
 * and TearDown puts it back before that fixture goes. Rumbles then reads the count of that same
 * slot.
 */
#include "tests/game/beats/BossBeatTestKit.h"

#include "game/zavuzi/PlayerInput.h"

void BossBeatTest::SetUp() {
    BeatFamilyTest::SetUp();
    SetKeyboardInputActive(false);
    GetPlayerInputSlot(0).device = 0;
    GetPlayerInputSlot(0).rumbleCount = 0;
}

void BossBeatTest::TearDown() {
    GetPlayerInputSlot(0).device = -1;
    GetPlayerInputSlot(0).rumbleCount = 0;
    SetKeyboardInputActive(true);
    BeatFamilyTest::TearDown();
}

SkyBoss* BossBeatTest::PlaySkyLevel() {
    auto* boss = new SkyBoss();
    PlayLevel(SkyBoss::kWorldIndex, 19, boss);
    return boss;
}

WatersBoss* BossBeatTest::PlayWatersLevel() {
    auto* boss = new WatersBoss();
    PlayLevel(WatersBoss::kWorldIndex, 19, boss);
    return boss;
}

NatureBoss* BossBeatTest::PlayNatureLevel() {
    auto* boss = new NatureBoss();
    PlayLevel(NatureBoss::kWorldIndex, 19, boss);
    return boss;
}

int BossBeatTest::Rumbles() { return GetPlayerInputSlot(0).rumbleCount; }

std::vector<SoundPlayRequest> BossBeatTest::SoundsTimed(SoundTiming timing) {
    std::vector<SoundPlayRequest> out;
    for (const SoundPlayRequest& s : Sounds())
        if (s.timing == timing) out.push_back(s);
    return out;
}

// velocity.x counts here because a beat hands this boss its own velocity, so a test that uses this
// check must leave it at zero. The other two overloads ignore velocity, and none looks at
// position, which tests may move freely.
bool IsTouched(const SkyBoss& boss) {
    return boss.shotVariant != -1 || boss.shotLane != -1 || boss.diveRequested || boss.struck ||
           boss.shotReadyRequested || boss.shotRequested || boss.velocity.x != 0.0f || boss.strikeTargetSet ||
           boss.shootOffset != Vector4();
}

bool IsTouched(const WatersBoss& boss) {
    return boss.railRequest != 0 || boss.dipRequest != 0 || boss.sinkRequest != 0 || boss.struck ||
           boss.surfaceRequested || boss.launchHeight != 0.0f || boss.railVector.x != 0.0f ||
           boss.introBarrels[0] != nullptr || boss.shootOffset != Vector4();
}

bool IsTouched(const NatureBoss& boss) {
    return boss.shotCue != 0 || boss.struck || boss.attackCue || boss.throwCue || boss.shotOrigin.x != 0.0f ||
           boss.effectOffsets[kNatureBossKickEffect] != Vector4();
}
