// The read-out's record read from the game, and its drawing.

#include <cmath>
#include <cstdio>

#include "engine/math/Vector4.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/DebugReadout.h"
#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/OrbitCameraView.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/RigCameraView.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kReadoutCamera = 1;  // player 0's

// The event number comes in separately because a stem carries its own beside its cue. A negative
// number only clears hasEvent; the other fields are still read from the cue's event. The name is
// kept as a pointer, so it has to outlive the record.
void ReadCue(const SoundCue& cue, int eventIndex, const char* name, DebugCueRecord& out) {
    const SoundEvent& event = cue.GetEvent();
    out.hasEvent = eventIndex >= 0;
    out.name = name;
    out.volume = cue.GetEffectiveVolume();
    out.elapsed = event.GetElapsed();
    out.length = event.GetLength();
    out.started = event.IsStarted();
    out.finished = event.IsFinished();
    out.playing = event.IsPlaying();
    out.ready = event.IsReady();
    out.paused = event.IsPaused();
    out.drivable = event.CanDrive();
}

// The rotation as an angle (radians) about a unit axis; no axis for none.
void ToAxisAngle(const Quaternion& q, float& angle, float axis[3]) {
    // Rounding can leave w a little past 1 or -1, where acos gives no number and the square root
    // below would take a negative value.
    const float w = q.w > 1.0f ? 1.0f : q.w < -1.0f ? -1.0f : q.w;
    angle = 2.0f * std::acos(w);
    // The sine of half the angle, by which a unit quaternion's x, y and z are scaled. A quarter
    // turn about z has w = z = 0.7071: the angle is 1.5708, k is 1.414 and the axis comes out as
    // (0, 0, 1).
    const float s = std::sqrt(1.0f - w * w);
    // Close to no turn, or to a full one, the sine nears 0 and the division would blow up, so the
    // axis is left at zero.
    const float k = s > 0.0001f ? 1.0f / s : 0.0f;
    axis[0] = q.x * k;
    axis[1] = q.y * k;
    axis[2] = q.z * k;
}

// Gives 3 for a lens of no listed class, and for null, since a dynamic_cast of null is null.
int LensKind(const CameraView* lens) {
    if (dynamic_cast<const BasicCameraView*>(lens) != nullptr) return 0;
    if (dynamic_cast<const OrbitCameraView*>(lens) != nullptr) return 1;
    if (dynamic_cast<const RigCameraView*>(lens) != nullptr) return 2;
    return 3;
}

void ReadLens(CameraView& lens, DebugReadoutRecord& out) {
    out.hasLens = true;
    out.lensKind = LensKind(&lens);
    const Vector4 base = lens.GetPosition();
    out.basePosition[0] = base.x;
    out.basePosition[1] = base.y;
    out.basePosition[2] = base.z;
    ToAxisAngle(lens.GetRotation(), out.baseAngle, out.baseAxis);
    lens.GetTruck(out.truck[0], out.truck[1]);
    out.dolly = lens.GetDolly();
    out.pan = lens.GetPan();
    out.tilt = lens.GetTilt();
    out.roll = lens.GetRoll();
    out.theta = lens.GetOrbitTheta();
    out.phi = lens.GetOrbitPhi();
    out.zoom = lens.GetZoom();
    out.mass = lens.GetFollowSpringMass();
    out.damping = lens.GetFollowSpringCoeff();
    CameraViewState view;
    // The lens composes its final view from default position and rotation arguments; the result is
    // recorded beside the base pose read above.
    lens.ComputeView(view, Vector4(), Quaternion());
    out.finalPosition[0] = view.position.x;
    out.finalPosition[1] = view.position.y;
    out.finalPosition[2] = view.position.z;
    ToAxisAngle(view.rotation, out.finalAngle, out.finalAxis);
}

// Lets WriteDebugReadout draw through the text renderer while knowing only DebugTextOut. The
// starting size of 16 never reaches the screen, as each Text call sets its own size and colour
// before drawing.
class RendererOut : public DebugTextOut {
public:
    RendererOut() : m_text(FontResource::GetDefault(), 16.0f) {}
    void Text(float x, float y, float size, uint32_t color, const char* text) override {
        m_text.SetSize(size);
        m_text.SetColor(color);
        m_text.DrawText(Vector4(x, y, 0.0f, 0.0f), text);
    }

private:
    TextRenderer m_text;
};

}  // namespace

void GatherDebugReadout(DebugReadoutRecord& out) {
    // The drawing code passes the same record every frame. Without this reset, a player, camera or
    // lens that has gone would still be flagged as present with its last values.
    out = DebugReadoutRecord();
    if (SoundManager* sound = GetSoundManager()) {
        MusicPlayer& music = sound->GetMusicPlayer();
        for (int i = 0; i < kDebugStemCount; ++i) {
            const MusicStem& stem = music.GetStem(i);
            ReadCue(stem.cue, stem.event, GetEventDebugName(stem.event), out.stems[i]);
        }
        // The beat loop is the one that plays; the spare one nothing starts.
        const SoundCue* loops[kDebugLoopCount] = {&sound->GetBeatLoop(), &sound->GetSpareLoop()};
        for (int i = 0; i < kDebugLoopCount; ++i)
            ReadCue(*loops[i], loops[i]->GetEvent().GetEventIndex(), "", out.loops[i]);
        // 0 is the beat loop's place in the array above, so the two have to change together.
        out.currentLoop = sound->IsBeatLoopActive() ? 0 : -1;
    }
    // GetPlayerObject hands back a reference, so the slot is tested for null first.
    if (GetPlayer(0) != nullptr) {
        const Player& player = GetPlayerObject(0);
        out.hasPlayer = true;
        out.moveState = player.GetMoveState();
        out.actState = player.GetActState();
        out.modelState = player.GetAnimationId();
        const Vector4 position = player.GetPosition();
        out.position[0] = position.x;
        out.position[1] = position.y;
        out.position[2] = position.z;
        out.velocity[0] = player.GetVelocity().x;
        out.velocity[1] = player.GetVelocity().y;
        out.acceleration[0] = player.GetAcceleration().x;
        out.acceleration[1] = player.GetAcceleration().y;
        out.accelCoeff = player.GetGravityScale();
    }
    // Read whether or not there is a player. A camera without a lens still gives its state, but
    // its position stays 0 because that comes from the lens.
    if (GameCamera* camera = GetCamera(kReadoutCamera)) {
        out.hasCamera = true;
        out.cameraState = camera->GetStateId();
        if (CameraView* lens = camera->GetLens()) {
            const Vector4 position = lens->GetPosition();
            out.cameraPosition[0] = position.x;
            out.cameraPosition[1] = position.y;
            out.cameraPosition[2] = position.z;
            ReadLens(*lens, out);
        }
    }
}

void DrawPlayerDebugReadout() {
    static DebugReadoutRecord record;
    GatherDebugReadout(record);
    RendererOut out;
    WriteDebugReadout(record, out);
    const BeatClock* clock = GetGameBeatClock();
    // With no running clock the strip is neither drawn nor updated, so it keeps its characters and
    // previous times until the clock runs again.
    if (clock == nullptr || !clock->IsRunning()) return;
    MetronomeStrip& strip = GetMetronomeStrip();
    strip.Update(*clock);
    // The label's 11 characters, the strip's 19 at most and the closing zero need 31 bytes.
    char line[64];
    std::snprintf(line, sizeof line, "Metronome: %s", strip.GetText());
    out.Text(128.0f, 550.0f, 32.0f, 0xFFFFFFFFu, line);
}
