/*
 * Turns the runner's touch into a hit, a sound, a shake with rumble or a camera change. The
 * settings sit in each instance's params, with the template's own record as a reserve that counts
 * only when its type matches. Types 9 and 13 merge the two when the instance is created, while
 * type 12 chooses between them when it fires. Updates only step the motion, and a touch that is
 * not turned away ends by marking the beat done.
 */
#include "game/beats/TriggerBeats.h"

#include "engine/audio/AudioLayer.h"
#include "engine/platform/os/Log.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// FillEvent replaces exactly this value, while OnContact takes any negative event for the chord's
// note. A placement with -2 therefore keeps the chord's note even when the record names an event.
constexpr int32_t kChordNote = -1;
constexpr int kTouchedBeatNoteKind = 1;
constexpr int kTouchedBeatVolumeKey = 2;
// Word 2 of a shake counts beats at 160 beats a minute.
constexpr float kShakeSecondsPerBeat = 22.5f / 60.0f;
constexpr int kCameraWordCount = 12;

// The sound project has an event of that id.
bool IsSoundEvent(int eventIndex) {
    AudioEventHandle event;
    int result = AudioProjectTakeEvent(GetSoundSystemState().project, eventIndex, kAudioTakeInfo, &event);
    // Both the result and the handle must be good; either one failing counts as no such event.
    return result == kAudioOk && !event.IsNull();
}

}  // namespace

void BeatType01Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType01Template::OnContact(BeatInstance* instance, int playerIndex) {
    PhysicsPlayer* player = GetPlayer(playerIndex);
    // A beat touched while the player is already hit is left as it is, not done, so it can still
    // strike later.
    if (player == nullptr || player->IsHit()) return;
    // Set before SetHit, so that anything the hit starts finds this beat's kind and not the last
    // one's. Word 1 at 0 gives 1, any other value 0.
    player->plainBonk = instance->GetParams().GetInt(1) == 0 ? 1 : 0;
    player->SetHit(true);
    instance->SetDone(true);
}

void BeatType01Template::OnHit(BeatInstance*, int) {}

void BeatType09Template::FillEvent(BeatInstance* instance, bool templateHasRecord, int32_t templateEvent,
                                   float templateVolume) {
    // A type of -1 marks a placement without params. With a record of event 40 at volume 0.8, such
    // a placement gets 40 at 0.8; one with its own -1 and volume 0.5 gets 40 at 0.5; one with its
    // own event 12 keeps it.
    BeatParams& params = instance->GetParams();
    bool own = params.type != -1;
    if (!own) params.SetInt(1, kChordNote);
    if (templateHasRecord && params.GetInt(1) == kChordNote && templateEvent != kChordNote) {
        params.SetInt(1, templateEvent);
        // Without a volume of its own the event would play silent.
        if (!own) params.SetFloat(2, templateVolume);
    }
}

BeatInstance* BeatType09Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    const BeatParams& record = GetParams();
    FillEvent(instance, record.type == 9, record.GetInt(1), record.GetFloat(2));
    return instance;
}

void BeatType09Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType09Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    SoundManager* sound = GetSoundManager();
    int32_t event = instance->GetParams().GetInt(1);
    if (sound != nullptr) {
        // The chord's note is chosen by the beat's height and the player and takes the level's
        // volume, so word 2 has no say on this path.
        if (event < 0) {
            int note = sound->GetNotePlayer().PickNote(kTouchedBeatNoteKind, instance->GetPosition().y,
                                                       static_cast<uint32_t>(playerIndex));
            sound->PlayOnHalfBeat(note, sound->GetLevelVolume(kTouchedBeatVolumeKey));
        } else if (!IsSoundEvent(event)) {
            LogMessage("%s: no sound event %d", GetName(), static_cast<int>(event));
        } else {
            sound->PlayOnHalfBeat(event, instance->GetParams().GetFloat(2));
        }
    }
    // Reached without a sound manager or with an unknown event too: the beat is used up even when
    // nothing was played.
    instance->SetDone(true);
}

void BeatType09Template::OnHit(BeatInstance* instance, int playerIndex) { OnContact(instance, playerIndex); }

void BeatType12Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType12Template::OnContact(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

void BeatType12Template::OnHit(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

void BeatType12Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    const BeatParams& own = instance->GetParams();
    // One set is taken whole, never word by word. The record is used only when it is of type 12
    // and the placement is not; with neither of type 12, the placement's words are read as they
    // are.
    const BeatParams& params = own.type == 12 || GetParams().type != 12 ? own : GetParams();
    // Word 2 at 4 gives 4 * 0.375 = 1.5 seconds, for the shake and the rumble alike.
    float seconds = kShakeSecondsPerBeat * params.GetFloat(2);
    float strength = params.GetFloat(1);
    float rumble = params.GetFloat(3);
    if (strength > 0.0f) {
        if (GameCamera* camera = GetPlayerCamera(playerIndex)) camera->Shake(strength, seconds);
    }
    if (rumble > 0.0f) RumbleSlot(playerIndex, rumble, seconds);
    instance->SetDone(true);
}

BeatInstance* BeatType13Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    const BeatParams& record = GetParams();
    // Without a type-13 record the placement stays as it came. If it had no params, its type is
    // still not 13, and OnSuccess then clears the overrides.
    if (record.type != 13) return instance;
    BeatParams& params = instance->GetParams();
    // Taken before the type is overwritten, since the word 1 test below still needs to know.
    bool fresh = params.type == -1;
    if (fresh) {
        params.type = 13;
        params.SetFloat(1, 0.0f);
        for (int n = 2; n <= kCameraWordCount; ++n) params.SetFloat(n, kCameraSettingUnset);
    }
    // Word 1 is handled apart because its empty value is 0, not kCameraSettingUnset. A placement's
    // own 0 therefore cannot win over a record's value. The tests read floats, but the copy moves
    // the raw word.
    if ((fresh || params.GetFloat(1) == 0.0f) && record.GetFloat(1) != 0.0f) params.SetWord(1, record.GetWord(1));
    for (int n = 2; n <= kCameraWordCount; ++n) {
        // A placement's 3.0 stays whatever the record holds, an unset word takes the record's 7.0,
        // and a word unset in both stays unset.
        if (!IsCameraSettingSet(params.GetFloat(n)) && IsCameraSettingSet(record.GetFloat(n)))
            params.SetWord(n, record.GetWord(n));
    }
    return instance;
}

void BeatType13Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType13Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void BeatType13Template::OnHit(BeatInstance* instance, int playerIndex) { OnContact(instance, playerIndex); }

void BeatType13Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    GameCamera* camera = GetPlayerCamera(playerIndex);
    if (camera != nullptr) {
        if (instance->GetParams().type == 13) {
            SetCameraOverrides(camera, instance->GetParams());
        } else {
            // The overrides go first, so that the settings applied next are the level's own. The
            // call takes no camera, so it is not limited to this player's.
            ClearCameraOverrides();
            ApplyCameraSettings(camera);
        }
    }
    // Done even without a camera, in which case nothing has changed.
    instance->SetDone(true);
}
