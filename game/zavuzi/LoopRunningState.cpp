/*
 * Carries the runner around a loop for a time fixed at entry, with progress from 0 to 1 driving
 * position and scoring instead of velocity. Enter sets the timer, the starting points and the
 * sound; Update scores the input for kinds 1 and 2, then places the runner; Exit shows the bonus
 * and pays the points. The score struct is shared by both rated kinds, but its rating means a
 * grade for a circle and a corner count for a square. Without a loop object the state just keeps
 * the runner moving for a step and leaves.
 */
#include "game/zavuzi/LoopRunningState.h"

#include "game/levels/GameRandom.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/ButtonIcons.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kCircleLoopSound = 26;
constexpr int kSquareLoopSound = 27;
constexpr int kCircleLoopVolume = 10;
constexpr int kSquareLoopVolume = 8;
constexpr int kCornerVolume = 8;
constexpr int kLastCornerVolume = 9;
constexpr int kFirstCornerSound = 39;
constexpr int kLoopButtonIcon = 6;
// Slightly more than 1/60 s, since CircleStep adds the popup again on every step.
constexpr float kOneStepPopup = 0.017f;
constexpr float kButtonIconSize = 0.6f;
// In corner order: index 0 is the button for corner 1, which is how SquareLoopCorner numbers its
// result.
constexpr uint32_t kCornerButtons[4] = {kInputFaceRight, kInputFaceTop, kInputFaceLeft, kInputFaceBottom};

SoundCue* PlayLoopSound(int eventIndex, float volume) {
    SoundManager* sound = SoundManager::Instance();
    return sound != nullptr ? sound->PlayOnBeat(eventIndex, volume) : nullptr;
}

float LevelVolume(int key) {
    const SoundManager* sound = SoundManager::Instance();
    return sound != nullptr ? sound->GetLevelVolume(key) : 0.0f;
}

}  // namespace

LoopRunningState::LoopRunningState(Player* player, BeatFace* loop, int loopType)
    : PlayerMoveState(player), m_loopType(loopType), m_loop(loop) {
    if (m_loop != nullptr) m_loop->AddReference();
    for (int i = 0; i < 4; ++i) m_cornerSounds[i] = SoundIdToEvent(kFirstCornerSound + i);
    // Entry 4 is the sound of the last corner hit, chosen once per loop between ids 43 and 44 (39
    // + 4 + 0 or 1).
    m_cornerSounds[4] = SoundIdToEvent(kFirstCornerSound + 4 + GameRand() % 2);
}

LoopRunningState::~LoopRunningState() { ReleaseLoop(); }

void LoopRunningState::ReleaseLoop() {
    if (m_loop != nullptr) m_loop->DropReference();
    // Cleared so that the destructor does not drop the reference a second time after Exit.
    m_loop = nullptr;
}

bool LoopRunningState::Enter() {
    if (m_loop == nullptr) {
        // The player's move state stays as it was, and Next ends this state on its first call.
        m_noLoop = true;
        return true;
    }
    Player& player = *m_player;
    player.SetMoveState(kMoveLoopRunning);
    player.UpdateAnimation();
    // While on the loop Update calls neither ApplyAcceleration nor Move, so no velocity should be
    // left over from before.
    player.SetVelocity(0.0f, 0.0f);

    const BeatClock* clock = GetGameBeatClock();
    const float beat = clock != nullptr ? static_cast<float>(clock->GetSecondsPerBeat()) : 0.0f;
    const float bar = clock != nullptr ? static_cast<float>(clock->GetSecondsPerBar()) : 0.0f;
    m_timer.SetDuration(LoopDuration(TimeToNextBar(), beat, bar));
    m_timer.Restart();

    int soundId = kCircleLoopSound;
    // Kinds 3 and 4 keep this 0, so their cue starts silent. Kind 3 is still given the circle's
    // base points, while kind 4 stays at 0 points.
    float volume = 0.0f;
    m_score.points = 0.0f;
    switch (m_loopType) {
        case 1:
            volume = LevelVolume(kCircleLoopVolume);
            m_score.points = Tuning::LoopCirclePointsBase;
            m_buttonIcon = GetButtonIcon(kLoopButtonIcon);
            break;
        case 2:
            soundId = kSquareLoopSound;
            volume = LevelVolume(kSquareLoopVolume);
            m_score.points = Tuning::LoopSquarePointsBase;
            m_loop->ShowLoopPrompts(player.GetIndex());
            break;
        case 3:
            m_score.points = Tuning::LoopCirclePointsBase;
            m_buttonIcon = GetButtonIcon(kLoopButtonIcon);
            break;
        case 4:
            soundId = kSquareLoopSound;
            break;
        default:
            break;
    }
    m_loopCue = PlayLoopSound(SoundIdToEvent(soundId), volume);
    m_loop->Succeed(player.GetIndex());
    // For a square this is the number of corners hit plus one. For a circle it is only a start
    // value, since CircleLoopStep sets the rating anew each step.
    m_score.rating = 1;
    m_score.presses = 0;
    m_score.pressWindow = 0.0f;
    return true;
}

void LoopRunningState::Update(float dt) {
    Player& player = *m_player;
    if (m_noLoop) {
        player.ApplyAcceleration(dt);
        player.Move(dt);
        return;
    }
    m_timer.Update(dt);
    const float duration = m_timer.GetDuration();
    // With a duration of 2 s and 0.5 s remaining this gives 0.75. A duration of 0 counts as
    // finished, which also avoids dividing by it.
    const float progress = duration > 0.0f ? 1.0f - m_timer.GetRemaining() / duration : 1.0f;
    if (m_loopType == 1) CircleStep(progress);
    if (m_loopType == 2) SquareStep(progress);
    player.LoopStep(progress);
}

void LoopRunningState::CircleStep(float progress) {
    const PlayerInputSlot& slot = GetPlayerInputSlot(m_player->GetIndex());
    const Vector4 centre = m_loop->GetLoopCenter();
    const Vector4 point = m_loop->GetLoopPoint(progress);
    // Points from the loop's centre to the runner's place on it, so pushing the stick outwards
    // means matching this direction.
    const b2Vec2 radial(point.x - centre.x, point.y - centre.y);
    const b2Vec2 stick(slot.stickB[0], slot.stickB[1]);
    const bool hit = CircleLoopStep(m_score, progress, radial, stick, (slot.pressed & kInputLoop) != 0);

    const int index = m_player->GetIndex();
    AddPlayerPopupText(index, kOneStepPopup, nullptr, m_buttonIcon, centre, 0.0f, kButtonIconSize, 0);
    m_loop->ShowLoopRating(index, m_score.rating, progress, hit ? kLoopRatingCircleHit : kLoopRatingCircleMiss);
    // Read again each step so that a changed level volume reaches the cue already playing.
    if (m_loopCue != nullptr) m_loopCue->SetVolume(LevelVolume(kCircleLoopVolume), 0.0f);
}

void LoopRunningState::SquareStep(float progress) {
    // Presses outside the window around a beat are dropped, not kept for the next beat.
    if (!IsSquareLoopBeatWindow(TimeToNextBeat())) return;
    const PlayerInputSlot& slot = GetPlayerInputSlot(m_player->GetIndex());
    bool pressed[4];
    for (int i = 0; i < 4; ++i) pressed[i] = (slot.pressed & kCornerButtons[i]) != 0;
    const BeatClock* clock = GetGameBeatClock();
    const float beat = clock != nullptr ? static_cast<float>(clock->GetSecondsPerBeat()) : 0.0f;
    const int corner = SquareLoopCorner(m_cornerHit, pressed, progress, beat);
    if (corner == 0) return;

    const int index = m_player->GetIndex();
    // A taken corner is not offered again, so each one multiplies the points at most once: three
    // corners give base * exp^3.
    m_cornerHit[corner - 1] = true;
    m_score.points *= Tuning::LoopSquarePointsExp;
    m_loop->ShowLoopRating(index, m_score.rating - 1, progress, kLoopRatingSquare);
    RumbleSlot(index, Tuning::RumbleSmallMagnitude, Tuning::RumbleSmallDuration);
    // Runs from 1 to 4 because there are four corners, so it stays inside the five-element arrays
    // and entry 0 is not played.
    const int sound = m_score.rating;
    const float volume = LevelVolume(m_score.rating == 4 ? kLastCornerVolume : kCornerVolume);
    m_cornerCues[sound] = PlayLoopSound(m_cornerSounds[sound], volume);
    ++m_score.rating;
}

StateMachineState* LoopRunningState::Next() {
    if (m_noLoop || m_timer.GetRemaining() <= 0.0f) return new RunningState(m_player);
    return nullptr;
}

void LoopRunningState::Exit() {
    Player& player = *m_player;
    if (m_loopType == 1 && m_score.points > Tuning::LoopCirclePointsBase) {
        GetPlayUi().ShowLoopBonus(CircleLoopRating(m_score.points));
    } else if (m_loopType == 2 && m_score.points > Tuning::LoopSquarePointsBase) {
        // One corner leaves the rating at 2 and shows bonus 0; all four leave it at 5 and show
        // bonus 3.
        GetPlayUi().ShowLoopBonus(m_score.rating - 2);
    }
    if (m_loop != nullptr) m_loop->SetDone(true);
    player.loopInstance = nullptr;
    player.loopTypeNow = 0;
    player.SetRotation(0.0f);
    // Paid for every kind, bonus shown or not. The cast drops the fraction, so 150.9 pays 150.
    if (RunRecord* record = player.GetRunRecord()) record->AddScore(static_cast<int32_t>(m_score.points));
    // Comes last because SetDone above still needs the loop.
    ReleaseLoop();
}
