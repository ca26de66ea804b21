#pragma once
// Plays one clip: the clip, the current time in frames, the loop flag and a
// play state. Advance moves the time by the frame time; the Evaluate calls
// read the clip's data at the current time and require a clip of the
// matching type (they do not check). Main thread only.

#include <cstdint>

#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"

struct AnimClip;

enum AnimPlayState : uint32_t {
    kAnimStopped = 0,
    kAnimStartRequested = 1,  // the first Advance moves from frame 0 and starts playing
    kAnimPlaying = 2,
    kAnimPaused = 3,
};

class AnimPlayer {
public:
    AnimPlayer() = default;
    // Releases the reference on the clip's resource.
    ~AnimPlayer();
    AnimPlayer(const AnimPlayer&) = delete;
    AnimPlayer& operator=(const AnimPlayer&) = delete;

    // The clip's values; 0 without a clip (and, for the seconds, at a rate of 0).
    int32_t GetLength() const;
    float GetFrameRate() const;
    float GetDuration() const;
    float GetTimeSeconds() const;
    uint32_t GetClipType() const;
    uint32_t GetClipTag() const;

    // Looping: the time wraps into [0, length + 1) keeping the sign of
    // frames. Otherwise it is clamped to [0, length], and a clamp stops the
    // player. Nothing without a clip.
    void SetTime(float frames);
    void SetTimeSeconds(float seconds);
    void SetLoop(bool loop);
    // Stopped: from frame 0 (start requested); paused: resumes; else nothing.
    void Play();
    // Clears the loop flag, then as Play.
    void PlayOnce();
    // Start requested or playing becomes paused; otherwise nothing.
    void Pause();
    // Keeps the time and the clip.
    void Stop();
    // Takes a reference on the new clip's resource, copies its flags (0 for
    // null), releases the old one's, time 0; the state stays.
    void SetClip(AnimClip* clip);
    // Takes the other's clip, time, flags and state.
    void Assign(const AnimPlayer& other);
    // dt in seconds; only a player that is starting or playing moves.
    void Advance(float dt);

    float EvaluateFloat() const;              // clip type 1
    void EvaluateVector(Vector4& out) const;  // clip types 2 and 9
    Vector4 EvaluateVector4() const;
    void EvaluateTransform(Transform& out) const;  // clip type 3
    // As EvaluateVector, with w = 1 when the vector has fewer than four curves.
    void EvaluateColor(Vector4& out) const;

    // The time truncated toward zero, as the sampled tracks take it; a time
    // that is not a number (from a clip rate read from a file) gives 0, and
    // one beyond the 32-bit range its nearest end.
    int32_t GetFrame() const;

    bool IsLooping() const { return (flags & 1u) != 0; }
    // Start requested or playing.
    bool IsPlaying() const { return state == kAnimStartRequested || state == kAnimPlaying; }

    AnimClip* clip = nullptr;  // holds a reference on its resource
    float time = 0.0f;         // frames
    uint32_t flags = 0;        // bit 0 loop; the clip's flag word when one is set
    uint32_t state = kAnimStopped;
};
