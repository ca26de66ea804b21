/*
 * Manages the clips bound to one scene object and passes playback on to the binding's single
 * player. Each clip added takes a reference on its owning resource, if it has one, and the
 * destructor gives it back, so the clips outlast the binding. Auto-play clips start by themselves,
 * in AddClip when the player is stopped or through Restart.
 */
#include "engine/anim/AnimBinding.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/Str.h"

bool AnimTypeReadsClipType(uint32_t animType, uint32_t clipType) {
    switch (animType) {
        case kAnimTransform:
        case kAnimTextureLayer0:
        case kAnimTextureLayer0 + 1:
        case kAnimTextureLayer0 + 2:
        case kAnimTextureLayer0 + 3:
            return clipType == kAnimClipTrack;
        case kAnimVisibility:
        case kAnimMeshVisibility:
            return clipType == kAnimClipSampled;
        case kAnimDiffuseColor:
        case kAnimAmbientColor:
            return clipType == kAnimClipVector || clipType == kAnimClipVectorAlt;
        case kAnimAlpha:
            return clipType == kAnimClipCurve;
        case kAnimBones:
            return clipType == kAnimClipPose;
        // No case above accepts kAnimClipVectorList, so a clip of that type is refused for every
        // anim type.
        default:
            return false;
    }
}

AnimBinding* AnimBinding::Create(SceneObject* target, uint32_t animType) { return new AnimBinding(target, animType); }

AnimBinding* AnimBinding::Clone(SceneObject* target, const AnimBinding& other) {
    AnimBinding* binding = new AnimBinding(target, other.animType);
    for (AnimClip* clip : other.clips) binding->AddClip(clip);
    // Comes after the AddClip calls, which may have started an auto-play clip; the copied player
    // state has to win.
    binding->player.Assign(other.player);
    return binding;
}

AnimBinding::~AnimBinding() {
    // References are counted per clip, so a resource shared by several clips here stays alive
    // until the last of them is released.
    for (AnimClip* clip : clips)
        if (clip->owner != nullptr) clip->owner->Release();
    clips.Clear();
}

void AnimBinding::AddClip(AnimClip* clip) {
    if (clip->owner != nullptr) clip->owner->AddRef();
    clips.Append(clip);
    if ((clip->flags & kAnimClipAutoPlay) != 0 && player.state == kAnimStopped) {
        player.Stop();
        player.SetClip(clip);
        player.Play();
    }
}

void AnimBinding::Play(AnimClip* clip) {
    player.Stop();
    player.SetClip(clip);
    player.Play();
}

void AnimBinding::PlayOnce(AnimClip* clip) {
    Play(clip);
    // Cleared after Play, which sets looping by the clip's flags.
    player.SetLoop(false);
}

void AnimBinding::Stop() { player.Stop(); }

void AnimBinding::Restart() {
    player.Stop();
    for (AnimClip* clip : clips) {
        if ((clip->flags & kAnimClipAutoPlay) != 0) {
            Play(clip);
            return;
        }
    }
}

void AnimBinding::Advance(float dt) { player.Advance(dt); }

AnimClip* AnimBinding::FindClip(const char* name) const {
    for (AnimClip* clip : clips)
        if (StrEqual(clip->name, name)) return clip;
    return nullptr;
}
