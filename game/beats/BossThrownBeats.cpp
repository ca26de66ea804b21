// The obstacles the bosses of worlds 0 to 2 throw, catch or are hit by.
#include "game/beats/BossThrownBeats.h"

#include <cmath>

#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BossBeatRules.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/WatersBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// The runner's advance in one 60 Hz step, and half of it: the distance tests' windows.
constexpr float kStepWindow = 0.1777778f;
// Tested as plus or minus, this spans one step of the runner's advance in total, so a gap closing
// at about that pace falls inside it on about one frame.
constexpr float kHalfStepWindow = 0.0888889f;
// Seconds of closing a boss's leads are measured in.
constexpr float kBossLeadSeconds = 22.5f / 60.0f;
// Waters boss beats above this height count as high.
constexpr float kHighLine = -12.0f;
// 5.5 frames at 60 Hz.
constexpr float kThrownSoundDelay = 0.09166667f;

// Type 61's speed classes (units a second) and its catch line past the boss.
constexpr float kSlowShotSpeed = 23.0f;
constexpr float kFastShotSpeed = 27.0f;
// Added to the boss's x, so the line lies on the far side of the boss and moves along with it.
constexpr float kCatchLineAhead = 1.5f;
constexpr float kIncomingLead = 0.375f;
constexpr float kLowShotHeight = 4.5f;
// Motion value 1 marks a shot that crossed the catch line (Reset clears it).
constexpr int kShotCrossedMotion = 0;

constexpr float kType67Gravity = 85.33f;
constexpr float kType70CloseDistance = 16.0f;
constexpr float kType70BehindRunner = -4.0f;

// A slide kick counts as sliding. An empty player slot counts as not sliding, so such a player
// gets the avoid bonus.
bool IsSliding(int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return false;
    int act = player->GetActState();
    return act == kActStateSliding || act == kActStateSlideKicking;
}

int32_t SlideOrAvoidBonus(int playerIndex) {
    return IsSliding(playerIndex) ? Tuning::XScoreBonusSlide : Tuning::XScoreBonusAvoid;
}

// On false nothing is written to out, so a caller must leave before it reads the value. Types 67,
// 68 and 70 skip their whole update in that case.
bool GetPlayerX(int playerIndex, float* out) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return false;
    *out = player->GetPosition2D().x;
    return true;
}

// The lower limit of each class belongs to it: 22.9 gives 0, 23 gives 1 and 27 gives 2.
int32_t ShotSpeedClass(float vx) {
    if (vx < kSlowShotSpeed) return 0;
    return vx < kFastShotSpeed ? 1 : 2;
}

// The depth velocity that brings a beat from the launch depth to 0 as the
// runner arrives: launch depth / t, t the (negative) time until the runner
// reaches the beat's x. Level with the runner (or without a run speed) there
// is no such time, and the velocity keeps its last value.
float DepthVelocity(float runnerX, float beatX, float lastVz) {
    // With the runner at 0, the beat at 20 and a run speed of 10, t is -2. A launch depth of 6
    // then gives a velocity of -3, and 6 - 3 * 2 is 0 on arrival.
    float t = (runnerX - beatX) / GetBeatRunSpeed();
    float vz = GetWatersBossLaunchDepth() / t;
    return std::isfinite(vz) ? vz : lastVz;
}

// The instance placed again where it is (body and part follow).
void Replace(BeatInstance* instance) { instance->SetPosition3(instance->GetPosition3(), true); }

// Type 70's params words.
enum Type70Word : int {
    // The first of five consecutive words, as is kArcY0. The first curve reads offsets 0 to 2 and
    // the second 2 to 4, so the two share the middle point.
    kArcX0 = 1,
    kArcY0 = 6,
    kArcTimer = 11,
    kArcDuration = 12,
};

float Bezier(float a, float b, float c, float s) {
    return (1.0f - s) * (1.0f - s) * a + 2.0f * s * (1.0f - s) * b + s * s * c;
}

}  // namespace

// Type 61.

BeatType61Template::BeatType61Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType61Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

// Guarding holds back only the motion and spin here. The boss tests below still run, after the
// step, so they see this frame's position.
void BeatType61Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    if (!IsBeatPlayerGuarded(playerIndex)) {
        StepBeatMotion(instance, dt);
        ApplySpin(instance, dt);
    }
    if (SkyBoss* boss = CurrentBossOf<SkyBoss>()) {
        Vector4 b = boss->position;
        float line = b.x + kCatchLineAhead;
        Vector4 p = instance->GetPosition3();
        float previousX = instance->GetPreviousPosition().x;
        Vector4 v = instance->GetVelocity3();
        // How fast the shot gains on the line while the boss keeps the run speed. With a shot at
        // 30 and a run speed of 10, r is 20: the ready request comes 7.5 units before the line,
        // give or take 0.167. The shot gains 0.333 a frame, so about one frame fits. A shot no
        // faster than the run speed never opens this window.
        float r = v.x - GetBeatRunSpeed();
        int32_t speedClass = ShotSpeedClass(v.x);
        int32_t variant = p.y < kLowShotHeight ? 1 : 0;
        // Reaches the line in 0.375 s, within half a frame.
        if (std::fabs(line - p.x - kIncomingLead * r) < r / 120.0f && v.x >= kFastShotSpeed) {
            boss->shotReadyRequested = true;
            boss->shotVariant = variant;
            boss->shotLane = speedClass;
        }
        // Once: with the line moving on, the previous x can lie behind it
        // again in the frame after the crossing.
        if (previousX <= line && line <= p.x && instance->GetMotionValue(kShotCrossedMotion) == 0.0f) {
            // The crossing is found between the previous and the current x, so a long frame cannot
            // jump over it as it could over a distance window. The mark set here keeps the request
            // from being repeated.
            instance->SetMotionValue(kShotCrossedMotion, 1.0f);
            boss->shotRequested = true;
            boss->shotVariant = variant;
            boss->shotLane = speedClass;
            // A shot that is already activated still makes the request above, but gets no second
            // activation and does not aim the boss again.
            if (!instance->IsActivated()) {
                OnActivate(instance, playerIndex);
                instance->SetActivated(true);
                boss->AimShot(p);
            }
        }
        // The effects show at the boss.
        instance->SetEffectOffset(Vector4(b.x + v.x / 60.0f, b.y + v.y / 60.0f, b.z + v.z / 60.0f, 0.0f), true);
    }
    // The return to the first part group waits until the beat is out of the camera's range, so the
    // change of look is not seen.
    if (instance->IsDone() && IsOutsideCameraRange(instance)) instance->SetPartGroup(0, false);
}

void BeatType61Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex) || instance->IsSuccess() || Tuning::DebugPerfectMode) return;
    OnFailure(instance, playerIndex);
}

void BeatType61Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex) || instance->IsSuccess()) return;
    ObstacleBeatTemplate::OnHit(instance, playerIndex);
}

void BeatType61Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    if (!IsRetroWorld(GetCurrentWorldIndex())) {
        // The pick can give a negative value, which means no note. The score and the flags below
        // do not depend on it, nor on the world being retro.
        int note = PickBeatNote(instance->GetPosition().y, playerIndex);
        if (note >= 0) PlayBeatNote(note, GetBeatLevelVolume(kBeatNoteVolumeKey), GetNoteTiming());
    }
    AddBeatScore(playerIndex, SlideOrAvoidBonus(playerIndex));
    instance->SetDone(true);
    instance->SetSuccess(true);
}

void BeatType61Template::OnIdle(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    Vector4 p = instance->GetPosition3();
    // The new height also decides the shot's variant in UpdateInstance: a shot at 4.6 goes down to
    // 4.475, below kLowShotHeight, and then counts as low.
    p.y -= p.y > 4.9f ? 0.25f : 0.125f;
    instance->SetPosition3(p, false);
    if (instance->GetVelocity().x > kFastShotSpeed) instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatType61Template::OnActivate(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    float vx = instance->GetVelocity().x;
    if (vx < kSlowShotSpeed) {
        PlayBeatNote(SoundIdToEvent(29), GetBeatLevelVolume(100), kBeatNoteOnHalfBeat);
    } else if (vx < kFastShotSpeed) {
        PlayBeatNote(SoundIdToEvent(28), GetBeatLevelVolume(101), kBeatNoteOnHalfBeat);
    }
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
}

void BeatType61Template::OnReset(BeatInstance* instance, int) { instance->SetPartGroup(0, false); }

// Type 65.

BeatType65Template::BeatType65Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnBeat) {}

BeatInstance* BeatType65Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    // A step of zero seconds runs the motion code on the new instance without any travel.
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatType65Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    if (!IsBeatPlayerGuarded(playerIndex)) StepBeatMotion(instance, dt);
    WatersBoss* boss = CurrentBossOf<WatersBoss>();
    if (boss == nullptr) return;
    float bx = boss->position.x;
    // The distance the boss gains on the beat in 0.375 s. With the boss at 10, the beat at 2 and a
    // width w of 2, k is 3: the beat comes into play 5.5 units ahead of the boss, and the sink
    // request follows at 4. The boss so gets its request 0.375 s before it is half a width from
    // the beat.
    float k = (boss->velocity.x - instance->GetVelocity().x) * kBossLeadSeconds;
    float bounds[4];
    GetBounds(bounds);
    float w = bounds[2] - bounds[0];
    if (!instance->IsSpawned() && std::fabs(instance->GetPosition().x - bx - (1.25f * w + k)) < kStepWindow) {
        OnSpawn(instance, playerIndex);
        // The window can hold for several frames. Without this flag the height shift below would
        // be applied again on each of them.
        instance->SetSpawned(true);
        Vector4 p = instance->GetPosition3();
        p.y += p.y > kHighLine ? -0.5f : 1.0f;
        instance->SetPosition3(p, false);
    }
    Vector4 p = instance->GetPosition();
    if (std::fabs(p.x - bx - (0.5f * w + k)) < kStepWindow) boss->sinkRequest = p.y > kHighLine ? 2 : 1;
}

void BeatType65Template::OnSuccess(BeatInstance* instance, int) {
    if (instance->IsSuccess()) return;
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    PlayBeatNote(SoundIdToEvent(26), 1.0f, kBeatNoteNow);
    instance->SetDone(true);
    instance->SetSuccess(true);
}

void BeatType65Template::OnIdle(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetPartGroup(1, true);
}

// Type 67.

BeatType67Template::BeatType67Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType67Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

// The flags carry the beat through its stages: spawned, it is held at the catch height; activated
// by the boss's approach, it flies under gravity; after success the gravity ends. Without a boss
// it is never activated, but the success look near the runner still comes.
void BeatType67Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    float runnerX;
    if (IsBeatPlayerGuarded(playerIndex) || !GetPlayerX(playerIndex, &runnerX)) return;
    WatersBoss* boss = CurrentBossOf<WatersBoss>();
    Vector4 start = instance->GetPosition3();
    if (instance->IsSpawned() && !instance->IsActivated()) {
        // Held at the catch height and launch depth until the boss throws it.
        instance->SetPosition3(Vector4(start.x, GetWatersBossSurfaceHeight(), GetWatersBossLaunchDepth(), 0.0f), false);
        // Worked out anew on each held frame, because the time left keeps shrinking. The last
        // value before the throw then stays for the flight, which brings the beat to depth 0 as
        // the runner arrives. The small drift that the move below adds in height and depth is
        // undone by the next frame's hold.
        Vector4 v = instance->GetVelocity3();
        instance->SetVelocity3(Vector4(v.x, v.y, DepthVelocity(runnerX, start.x, v.z), 0.0f));
    }
    if (instance->IsActivated() && !instance->IsSuccess()) {
        Vector4 v = instance->GetVelocity3();
        // The velocity changes before the move below uses it. At 60 Hz each frame takes about 1.42
        // off the vertical speed.
        instance->SetVelocity3(Vector4(v.x, v.y - kType67Gravity * dt, v.z, 0.0f));
    }
    Vector4 p = instance->GetPosition3();
    Vector4 v = instance->GetVelocity3();
    instance->SetPosition3(Vector4(p.x + v.x * dt, p.y + v.y * dt, p.z + v.z * dt, 0.0f), false);
    float x = instance->GetPosition().x;
    // Cleared on a frame that gives the boss a cue or plays the throw's sound, so the success look
    // never starts on the same frame.
    bool successCheck = true;
    if (boss != nullptr) {
        float bx = boss->position.x;
        if (std::fabs(x - bx - 8.0f) < kHalfStepWindow) {
            boss->surfaceRequested = true;
            successCheck = false;
        } else if (!instance->IsActivated()) {
            if (std::fabs(x - bx - 5.0f) < kStepWindow) {
                // The sound is asked for one unit before the throw at 4. At a closing speed of
                // 10.67 that unit takes 0.094 s, close to the delay of 0.092 s, so sound and throw
                // come together.
                PlayBossBeatSoundDelayed(kThrownSoundDelay, 232, 203);
                successCheck = false;
            } else if (std::fabs(x - bx - 4.0f) < kStepWindow) {
                instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
                instance->SetPartGroup(1, true);
                Replace(instance);
                instance->SetActivated(true);
                SetWatersBossTargetOffset(*boss, instance->GetPosition3());
                successCheck = false;
            }
        }
    }
    // The success look 0.75 ahead of the runner: passing scores nothing after it.
    if (successCheck && !instance->IsSuccess() && std::fabs(start.x - runnerX - 0.75f) < kHalfStepWindow) {
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        instance->SetPartGroup(3, true);
        Replace(instance);
        // This also switches off the gravity above: the beat keeps its last vertical speed until
        // the drop height stops it. Done is not set here.
        instance->SetSuccess(true);
    }
    p = instance->GetPosition3();
    if (p.y <= GetWatersBossDropHeight()) {
        // The drop height is the floor: the beat is put back on it and loses its vertical speed,
        // but keeps moving in x and depth.
        instance->SetPosition3(Vector4(p.x, GetWatersBossDropHeight(), p.z, 0.0f), false);
        v = instance->GetVelocity3();
        instance->SetVelocity3(Vector4(v.x, 0.0f, v.z, 0.0f));
    }
}

// Type 68.

BeatType68Template::BeatType68Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType68Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

void BeatType68Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    float runnerX;
    if (IsBeatPlayerGuarded(playerIndex) || !GetPlayerX(playerIndex, &runnerX)) return;
    Vector4 start = instance->GetPosition3();
    Vector4 v = instance->GetVelocity3();
    // The velocity test keeps a beat that has splashed at rest. With gravity on it again, it would
    // gain speed, sink below the drop height and splash once more.
    if (instance->IsActivated() && (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f)) {
        instance->SetVelocity3(Vector4(v.x, v.y - GetWatersBossBeatFallSpeed() * dt, v.z, 0.0f));
    }
    StepBeatMotion(instance, dt);
    if (WatersBoss* boss = CurrentBossOf<WatersBoss>()) {
        float bx = boss->position.x;
        // The lead here is measured against the run speed, not the boss's own velocity. With a run
        // speed of 10 and the beat at 2, k is 3: the dip request comes 3 units ahead of the boss,
        // the sound at 0.75 and the throw at 0.
        float k = (GetBeatRunSpeed() - instance->GetVelocity().x) * kBossLeadSeconds;
        Vector4 p = instance->GetPosition();
        if (std::fabs(p.x - bx - k) < kStepWindow) {
            boss->dipRequest = p.y > kHighLine ? 2 : 1;
        } else if (std::fabs(p.x - bx - 0.25f * k) < kStepWindow) {
            // A quarter of the lead is 0.09375 s, nearly the sound's delay, so it is heard at the
            // throw. One of three sounds is picked.
            PlayBossBeatSoundDelayed(kThrownSoundDelay, 225 + GameRand() % 3, 200);
        } else if (std::fabs(p.x - bx) < kStepWindow) {
            // The throw from the boss's launch point.
            instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
            instance->SetPartGroup(1, true);
            instance->SetActivated(true);
            Vector4 launch = GetWatersBossLaunchPoint(*boss);
            instance->SetPosition3(Vector4(launch.x, launch.y, GetWatersBossLaunchDepth(), 0.0f), false);
            // p was read before the beat moved to the launch point, so high or low is decided by
            // the beat's own height and not by the boss's.
            Vector4 throwVelocity = GetWatersBossLaunchVelocity(*boss, p.y < kHighLine);
            // The arrival is timed by start.x, the x from before this frame's motion, since the
            // instance already stands at the launch point.
            float vz = DepthVelocity(runnerX, start.x, instance->GetVelocity3().z);
            instance->SetVelocity3(Vector4(throwVelocity.x, throwVelocity.y, vz, 0.0f));
            SetWatersBossTargetOffset(*boss, instance->GetPosition3());
        }
    }
    Vector4 p = instance->GetPosition3();
    if (GetWatersBossDropHeight() > p.y) {
        v = instance->GetVelocity3();
        if (v.x != 0.0f || v.y != 0.0f) {
            // The splash, once: the beat then rests.
            instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
            instance->SetPartGroup(3, true);
            PlayBossBeatSound(233 + GameRand() % 2, 202);
            // The zero velocity is what marks the beat as rested: both this block and the gravity
            // above test it.
            instance->SetVelocity3(Vector4());
            instance->SetVisible(false);
        }
        instance->SetPosition3(Vector4(p.x, GetWatersBossDropHeight(), p.z, 0.0f), false);
    }
}

void BeatType68Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (instance->IsSuccess()) return;
    int note = PickBeatNote(instance->GetPosition().y, playerIndex);
    PlayBeatNote(note, GetBeatLevelVolume(kBeatNoteVolumeKey), kBeatNoteOnBeat);
    AddBeatScore(playerIndex, SlideOrAvoidBonus(playerIndex));
    instance->SetDone(true);
    instance->SetSuccess(true);
}

// Type 70.

void BuildNatureBossThrowArc(float xp, float yp, float approachVelocityX, float height, BeatParams& params) {
    // With a run speed of 10 and an approach velocity of 2, closing is 8, the duration 2 s and d
    // 4.
    float closing = GetBeatRunSpeed() - approachVelocityX;
    float duration = kType70CloseDistance / closing;
    // Equal speeds would divide by zero and a faster beat would give a negative time. Both become
    // 0, which UpdateInstance reads as no throw.
    if (!(closing > 0.0f) || !std::isfinite(duration)) duration = 0.0f;
    float d = approachVelocityX * duration;
    // For a placement at (100, 6), height 2 and d = 4, the x controls are 94, 96, 98, 100, 102 and
    // the y controls 2, 5, 2, 10, 2. The flight starts halfway along the first curve, at (96,
    // 3.5), and ends halfway along the second, at (100, 6). The control at 2 * yp - height is what
    // makes that midpoint hit the placement exactly.
    const float xs[5] = {xp - 1.5f * d, xp - d, xp - 0.5f * d, xp, xp + 0.5f * d};
    const float ys[5] = {height, height + 3.0f, height, 2.0f * yp - height, height};
    for (int i = 0; i < 5; ++i) {
        params.SetFloat(kArcX0 + i, xs[i]);
        params.SetFloat(kArcY0 + i, ys[i]);
    }
    params.SetFloat(kArcTimer, -duration);
    params.SetFloat(kArcDuration, duration);
}

BeatType70Template::BeatType70Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType70Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    instance->GetParams().type = 70;
    BuildNatureBossThrowArc(request.x, request.y, GetApproachVelocity()[0], GetNatureBossTrackHeight(),
                            instance->GetParams());
    return instance;
}

void BeatType70Template::OnReset(BeatInstance* instance, int) {
    // The arc is built from the saved placement because the flight has moved the instance itself.
    // Without a saved request the params, timer included, stay as they are.
    const BeatSpawnRequest* saved = instance->FindSavedRequest();
    if (saved == nullptr) return;
    BuildNatureBossThrowArc(saved->x, saved->y, GetApproachVelocity()[0], GetNatureBossTrackHeight(),
                            instance->GetParams());
}

void BeatType70Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    float runnerX;
    if (IsBeatPlayerGuarded(playerIndex) || !GetPlayerX(playerIndex, &runnerX)) return;
    BeatParams& params = instance->GetParams();
    float timer = params.GetFloat(kArcTimer);
    float duration = params.GetFloat(kArcDuration);
    // Without a flight time the beat is never thrown and keeps waiting.
    bool canFly = duration > 0.0f;
    // A duration of 0 is stored as a timer of minus zero, which is not below zero, so canFly has
    // to be tested too. In flight the motion step is left out, since the curve below sets the
    // position.
    if (timer < 0.0f || !canFly) {
        StepBeatMotion(instance, dt);
        ApplySpin(instance, dt);
    } else {
        float before = timer;
        timer -= dt;
        // The landing shows when the timer passes zero: 0.01 less a step of 0.0167 is below it.
        // The timer is then negative, so the beat goes back to its ordinary motion on the next
        // frame.
        if (timer <= 0.0f && before >= 0.0f) {
            instance->SetSuccess(true);
            instance->SetPartGroup(3, false);
            instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        } else if (timer <= duration / 2.0f && before >= duration / 2.0f) {
            PlayBossBeatSound(39 + GameRand() % 4, 301);
        }
    }
    Vector4 p = instance->GetPosition();
    if (NatureBoss* boss = CurrentBossOf<NatureBoss>()) {
        float bx = boss->position.x;
        float closing = boss->velocity.x - instance->GetVelocity().x;
        if (std::fabs(p.x - bx - closing * kBossLeadSeconds) < kStepWindow) boss->throwCue = true;
        if (timer < 0.0f && canFly) {
            // Half the distance the boss gains in this frame, so the window fits about one frame
            // at any frame rate. At 60 Hz and a closing speed of 8 it is 0.067 either way, with
            // 0.133 gained a frame.
            float window = dt * closing * 0.5f;
            if (std::fabs(p.x - bx - 1.0f) < window) {
                // The window is only open while the boss closes on the beat.
                PlayBossBeatSoundDelayed(1.0f / closing, 225 + GameRand() % 3, 300);
            } else if (std::fabs(p.x - bx) < window) {
                instance->SetPartGroup(1, true);
                instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
                // Turning the sign starts the flight: -2 becomes 2 seconds left, and the curve
                // below already places the beat on this same frame.
                timer = -timer;
                boss->PlaceKickEffect(instance->GetPosition3());
            }
        }
    }
    if (timer >= 0.0f && canFly) {
        // u runs from 0 at the throw to 1 at the landing. At u = 0.25 the first curve is read at s
        // = 0.75; at u = 0.5 the second starts at s = 0, the point where the first ends, so the
        // path has no jump.
        float u = 1.0f - timer / duration;
        int first = u < 0.5f ? 0 : 2;
        float s = u < 0.5f ? u + 0.5f : u - 0.5f;
        float x = Bezier(params.GetFloat(kArcX0 + first), params.GetFloat(kArcX0 + first + 1),
                         params.GetFloat(kArcX0 + first + 2), s);
        float y = Bezier(params.GetFloat(kArcY0 + first), params.GetFloat(kArcY0 + first + 1),
                         params.GetFloat(kArcY0 + first + 2), s);
        instance->SetPosition(Vector4(x, y, 0.0f, 0.0f), false);
    }
    params.SetFloat(kArcTimer, timer);
    // p is the position from before the curve moved the beat on this frame.
    if (p.x - runnerX < kType70BehindRunner) instance->SetDone(true);
}

void BeatType70Template::OnContact(BeatInstance* instance, int playerIndex) {
    instance->SetSuccess(true);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    // An empty player slot takes no hit, but the beat keeps its landed look and success.
    if (PhysicsPlayer* player = GetPlayer(playerIndex)) player->SetHit(true);
}
