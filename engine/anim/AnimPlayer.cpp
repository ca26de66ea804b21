/*
 * Moves a playback time through one clip and evaluates the clip's data at that time. The player
 * holds a reference on the resource that owns the clip, so the clip pointer stays valid while it
 * is set. Advance and SetTime both change the time and apply the same end rule: a looping player
 * wraps, any other is clamped and stopped. The Evaluate calls only read the clip at the current
 * time, so a caller advances first and evaluates afterwards.
 */
#include "engine/anim/AnimPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimTransformTrack.h"

namespace {

void AddClipReference(AnimClip* clip) {
    if (clip != nullptr && clip->owner != nullptr) clip->owner->AddRef();
}

void ReleaseClipReference(AnimClip* clip) {
    if (clip != nullptr && clip->owner != nullptr) clip->owner->Release();
}

}  // namespace

AnimPlayer::~AnimPlayer() { ReleaseClipReference(clip); }

int32_t AnimPlayer::GetLength() const { return clip != nullptr ? clip->length : 0; }

float AnimPlayer::GetFrameRate() const { return clip != nullptr ? clip->framesPerSecond : 0.0f; }

float AnimPlayer::GetDuration() const { return clip != nullptr ? clip->GetDurationSeconds() : 0.0f; }

float AnimPlayer::GetTimeSeconds() const { return clip != nullptr ? clip->FramesToSeconds(time) : 0.0f; }

uint32_t AnimPlayer::GetClipType() const { return clip != nullptr ? clip->clipType : 0; }

uint32_t AnimPlayer::GetClipTag() const { return clip != nullptr ? clip->tag : 0; }

void AnimPlayer::SetTime(float frames) {
    if (clip == nullptr) return;
    float length = static_cast<float>(clip->length);
    if (IsLooping()) {
        // The period is length + 1 so that the last frame lasts as long as the others: with length
        // 30, 30.5 stays and 31 becomes 0.
        time = std::fmod(frames, length + 1.0f);
        return;
    }
    time = frames;
    if (frames < 0.0f) {
        time = 0.0f;
        state = kAnimStopped;
    } else if (frames > length) {
        time = length;
        state = kAnimStopped;
    }
}

void AnimPlayer::SetTimeSeconds(float seconds) {
    if (clip == nullptr) return;
    SetTime(seconds * clip->framesPerSecond);
}

void AnimPlayer::SetLoop(bool loop) {
    if (loop)
        flags |= 1u;
    else
        flags &= ~1u;
}

void AnimPlayer::Play() {
    if (state == kAnimStopped) {
        // A clip that ran to its end stopped with the time at length, so a restart has to rewind.
        time = 0.0f;
        state = kAnimStartRequested;
    } else if (state == kAnimPaused) {
        state = kAnimPlaying;
    }
}

void AnimPlayer::PlayOnce() {
    SetLoop(false);
    Play();
}

void AnimPlayer::Pause() {
    if (IsPlaying()) state = kAnimPaused;
}

void AnimPlayer::Stop() { state = kAnimStopped; }

void AnimPlayer::SetClip(AnimClip* newClip) {
    // The new reference is taken before the old one is released; when both clips belong to the
    // same resource, its count cannot reach zero in between.
    AddClipReference(newClip);
    flags = newClip != nullptr ? newClip->flags : 0;
    ReleaseClipReference(clip);
    clip = newClip;
    time = 0.0f;
}

void AnimPlayer::Assign(const AnimPlayer& other) {
    state = kAnimStopped;
    SetClip(other.clip);
    // SetClip has reset the time and loaded the clip's own flags, so these are copied after it.
    time = other.time;
    flags = other.flags;
    state = other.state;
}

void AnimPlayer::Advance(float dt) {
    if (!IsPlaying() || clip == nullptr) return;
    float length = static_cast<float>(clip->length);
    float next = time + dt * clip->framesPerSecond;
    // Inside the clip a step stops exactly on either end, so the end frame is
    // shown for one update; from an end the step is free, which lets a loop
    // run on past the last frame before it wraps.
    if (state == kAnimStartRequested) {
        next = std::min(length, std::max(0.0f, next));
        state = kAnimPlaying;
    } else if (time > 0.0f && time < length) {
        // With length 30, time 28 and a step of 3, this gives 30, not 31. The next step gives 33,
        // which wraps to 2 when looping and otherwise clamps to 30 and stops.
        next = std::min(length, std::max(0.0f, next));
    }
    if (IsLooping()) {
        time = std::fmod(next, length + 1.0f);
        return;
    }
    time = next;
    if (next < 0.0f) {
        time = 0.0f;
        state = kAnimStopped;
    } else if (next > length) {
        time = length;
        state = kAnimStopped;
    }
}

float AnimPlayer::EvaluateFloat() const { return clip->curve->Evaluate(time); }

void AnimPlayer::EvaluateVector(Vector4& out) const { out = clip->vector->Evaluate(time); }

Vector4 AnimPlayer::EvaluateVector4() const { return clip->vector->Evaluate(time); }

void AnimPlayer::EvaluateTransform(Transform& out) const { clip->track->Evaluate(out, time); }

void AnimPlayer::EvaluateColor(Vector4& out) const {
    out = clip->vector->Evaluate(time);
    if (clip->vector->count < 4) out.w = 1.0f;
}

int32_t AnimPlayer::GetFrame() const {
    // Only a NaN differs from itself. These tests come first because converting a NaN or an
    // out-of-range float to an integer is undefined.
    if (!(time == time)) return 0;
    if (time >= 2147483520.0f) return INT32_MAX;  // the largest float below 2^31
    if (time <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(time);
}
