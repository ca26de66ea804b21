#pragma once
// One named animation of a menu: the clips of an embedded animation bound to
// properties of the menu's widgets. The animation started last owns a
// property it shares with another; the other keeps its time but no longer
// writes it. Time runs in frames at 60 a second. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/MenuFormat.h"

class AnimResource;
class Menu;
class Widget;
struct AnimClip;

enum MenuAnimationState : int32_t {
    kMenuAnimationStopped = 0,
    kMenuAnimationPlaying = 1,
    kMenuAnimationPaused = 2,
};

struct MenuAnimationBinding {
    Widget* widget;
    const AnimClip* channel;
    int32_t kind;  // 1 transform, 2 size block, 3 alpha; others are claimed, never evaluated
};

class MenuAnimation {
public:
    // Binds the record's bindings to the menu's widgets and the resource's
    // clips (both checked when the file was loaded); looping on, stopped at
    // time 0. animation may be null (a record without data); a reference
    // is taken on it.
    MenuAnimation(Menu* owner, const uint8_t* record, AnimResource* animation, const uint8_t* fileData);
    // Releases the animation.
    ~MenuAnimation();
    MenuAnimation(const MenuAnimation&) = delete;
    MenuAnimation& operator=(const MenuAnimation&) = delete;

    // From stopped: claims every bound property and poses it at frame 0.
    // A playing or paused animation only (re)enters playing at its time.
    void Play();
    // Releases the properties it still holds; time and pose stay.
    void Stop();
    // Playing becomes paused.
    void Pause();
    void SetLooping(bool value) { looping = value ? 1 : 0; }
    // Sets the time (frames), wrapping a looping one past its length and
    // ending a non-looping one there, and poses the properties it holds.
    void SetTime(float frames);
    // While playing: advances by dt seconds.
    void Update(float dt);
    bool IsStopped() const { return state == kMenuAnimationStopped; }

    char name[kMenuNameSize] = {};
    Menu* menu;
    AnimResource* animation;  // a reference, or null
    DynArray<MenuAnimationBinding> bindings;
    int32_t length = 0;  // frames: the longest bound clip plus 1, 0 without bindings
    float time = 0.0f;
    int32_t state = kMenuAnimationStopped;
    uint8_t looping = 1;

private:
    void ReleaseSlots();
};
