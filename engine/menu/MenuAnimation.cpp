/*
 * Plays clips onto widget properties, with the widgets' slots deciding who may write. Play enters
 * its clips in the slots, SetTime writes only where its own clip is still there, and ReleaseSlots
 * clears only those. Update drives SetTime while playing, and SetTime itself stops an animation
 * that has run out.
 */
#include "engine/menu/MenuAnimation.h"

#include <cmath>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/Widget.h"

MenuAnimation::MenuAnimation(Menu* owner, const uint8_t* record, AnimResource* animation_, const uint8_t* fileData)
    : menu(owner), animation(animation_) {
    CopyNameField(name, record, kMenuNameSize);
    if (animation != nullptr) animation->AddRef();
    uint32_t table = ReadLE32(record + kMenuAnimationBindings);
    uint32_t count = ReadLE32(record + kMenuAnimationBindingCount);
    bindings.Reserve(static_cast<int>(count));
    for (uint32_t i = 0; i < count && animation != nullptr; ++i) {
        const uint8_t* binding = fileData + table + static_cast<size_t>(i) * kAnimationBindingSize;
        int clip = static_cast<int16_t>(ReadLE16(binding));
        int widget = static_cast<int16_t>(ReadLE16(binding + 2));
        MenuAnimationBinding entry;
        entry.widget = menu->GetWidget(widget);
        entry.channel = animation->clips[clip];
        entry.kind = static_cast<int8_t>(binding[4]);
        // A binding without a widget is dropped here, so the later loops can use the pointer
        // untested.
        if (entry.widget == nullptr) continue;
        bindings.Append(entry);
        // Clips of length 29 and 59 give 60, one second at 60 frames a second.
        if (entry.channel->length + 1 > length) length = entry.channel->length + 1;
    }
}

MenuAnimation::~MenuAnimation() {
    if (animation != nullptr) animation->Release();
}

namespace {

// The kind comes from the file as a signed byte, so it is tested before it indexes slots.
bool InSlots(int kind) { return kind >= 0 && kind < kWidgetPropertySlots; }

// Writes the clip's value at frame into the property; a clip whose type
// does not carry that property writes nothing.
void Evaluate(const MenuAnimationBinding& binding, float frame) {
    const AnimClip* clip = binding.channel;
    Widget* widget = binding.widget;
    switch (binding.kind) {
        case kPropertyTransform:
            if (clip->track != nullptr) {
                // The track evaluates into the transform in place; saving w and putting it back
                // keeps the animation from changing it.
                float w = widget->transform.scale.w;
                clip->track->Evaluate(widget->transform, frame);
                widget->transform.scale.w = w;
            }
            break;
        case kPropertySize:
            if (clip->vector != nullptr) {
                Vector4 value = clip->vector->Evaluate(frame);
                widget->size[0] = value.x;
                widget->size[1] = value.y;
                widget->size[2] = value.z;
                widget->size[3] = value.w;
            }
            break;
        case kPropertyAlpha:
            if (clip->curve != nullptr) widget->alpha = clip->curve->Evaluate(frame);
            break;
        default:
            break;
    }
}

}  // namespace

void MenuAnimation::Play() {
    if (state == kMenuAnimationStopped) {
        // The animation started last drives what it shares with another.
        for (const MenuAnimationBinding& binding : bindings)
            if (InSlots(binding.kind)) binding.widget->slots[binding.kind] = binding.channel;
        state = kMenuAnimationPlaying;
        // Comes after the claims, since SetTime poses only properties whose slot holds this
        // animation's clip.
        SetTime(0.0f);
        return;
    }
    state = kMenuAnimationPlaying;
}

void MenuAnimation::ReleaseSlots() {
    // A slot that now holds another animation's clip is left to that animation.
    for (const MenuAnimationBinding& binding : bindings)
        if (InSlots(binding.kind) && binding.widget->slots[binding.kind] == binding.channel)
            binding.widget->slots[binding.kind] = nullptr;
}

void MenuAnimation::Stop() {
    if (state == kMenuAnimationStopped) return;
    ReleaseSlots();
    state = kMenuAnimationStopped;
}

void MenuAnimation::Pause() {
    if (state == kMenuAnimationPlaying) state = kMenuAnimationPaused;
}

void MenuAnimation::SetTime(float frames) {
    time = frames;
    bool finished = false;
    if (frames > static_cast<float>(length)) {
        // At length 60 a looping animation wraps frame 61.5 to 1.5, while exactly 60 stays. A
        // length below 1 ends even a looping one, which also keeps zero out of fmod.
        if (!looping || length < 1) {
            time = static_cast<float>(length);
            finished = true;
        } else {
            time = std::fmod(frames, static_cast<float>(length));
        }
    }
    for (const MenuAnimationBinding& binding : bindings)
        if (InSlots(binding.kind) && binding.widget->slots[binding.kind] == binding.channel) Evaluate(binding, time);
    // Follows the evaluation, so that the last pose is written before the slots are given up.
    if (finished && state != kMenuAnimationStopped) {
        ReleaseSlots();
        state = kMenuAnimationStopped;
    }
}

void MenuAnimation::Update(float dt) {
    // With dt 0.5 the time moves on 30 frames.
    if (state == kMenuAnimationPlaying) SetTime(time + dt * 60.0f);
}
