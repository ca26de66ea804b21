// Queries and playback of an AnimatedModel's channels, and its materials.

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/core/Str.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/AnimatedModel.h"

namespace {

// The lowest-numbered active clip of a channel's records, or -1.
int FindActiveClip(const AnimatedModelClip* records, uint32_t count) {
    // The scan stops at the count, so an empty channel gives -1 without a record being read.
    for (uint32_t clip = 0; clip < count; ++clip)
        if (records[clip].active != 0) return static_cast<int>(clip);
    return -1;
}

}  // namespace

// The other methods lean on the 0 for a bad channel: their clip tests then fail before m_clips is
// indexed.
uint32_t AnimatedModel::GetClipCount(uint32_t channel) const {
    return channel < kAnimatedModelChannelCount ? m_clipCounts[channel] : 0;
}

int AnimatedModel::FindClip(uint32_t channel, const char* name) const {
    // GatherClips calls this while it is adding records, so a name added for one clip is found for
    // the next.
    for (uint32_t clip = 0; clip < GetClipCount(channel); ++clip)
        if (StrEqual(m_clips[channel][clip].name, name)) return static_cast<int>(clip);
    return -1;
}

bool AnimatedModel::IsClipActive(uint32_t channel, uint32_t clip) const {
    // The count test must come first, since it also rejects a channel of 6 or more.
    return clip < GetClipCount(channel) && m_clips[channel][clip].active != 0;
}

float AnimatedModel::GetClipLength(uint32_t channel, uint32_t clip) const {
    if (clip >= GetClipCount(channel)) return 0.0f;
    int32_t longest = 0;
    bool any = false;
    for (const AnimatedModelBinding& entry : m_clips[channel][clip].bindings) {
        // A clip whose length field is 29 counts as 30 frames.
        int32_t length = entry.binding->GetClip(static_cast<int>(entry.clip))->length + 1;
        // The first entry is taken whatever its value, so the starting 0 never competes with a
        // real length.
        if (!any || length > longest) longest = length;
        any = true;
    }
    return static_cast<float>(longest);
}

float AnimatedModel::GetChannelTime(uint32_t channel) const {
    // This test is needed here because the next line indexes both arrays directly, without going
    // through GetClipCount.
    if (channel >= kAnimatedModelChannelCount) return 0.0f;
    int active = FindActiveClip(m_clips[channel], m_clipCounts[channel]);
    if (active < 0) return 0.0f;
    const AnimatedModelClip& record = m_clips[channel][active];
    if (record.bindings.IsEmpty()) return 0.0f;
    return record.bindings[0].binding->player.time;
}

// Shared by the four play and select methods; once picks PlayOnce over Play. An out-of-range clip
// returns before anything changes, so the active flags keep their old state.
void AnimatedModel::StartClip(uint32_t channel, uint32_t clip, bool once) {
    if (clip >= GetClipCount(channel)) return;
    AnimatedModelClip* records = m_clips[channel];
    for (const AnimatedModelBinding& entry : records[clip].bindings) {
        AnimClip* bound = entry.binding->GetClip(static_cast<int>(entry.clip));
        entry.binding->Stop();
        if (once)
            entry.binding->PlayOnce(bound);
        else
            entry.binding->Play(bound);
    }
    // Rewriting every flag in use keeps at most one clip active per channel, which
    // FindActiveClip's callers count on.
    for (uint32_t other = 0; other < m_clipCounts[channel]; ++other) records[other].active = other == clip;
}

void AnimatedModel::PlayClip(uint32_t channel, uint32_t clip) { StartClip(channel, clip, false); }

void AnimatedModel::PlayClipOnce(uint32_t channel, uint32_t clip) { StartClip(channel, clip, true); }

void AnimatedModel::SelectClipLooping(uint32_t clip) {
    // With counts of 3, 1 and 2 in channels 0 to 2, clip 1 starts in channels 0 and 2, while
    // channel 1 keeps what it was playing.
    for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) StartClip(channel, clip, false);
}

void AnimatedModel::SelectClip(uint32_t clip) {
    for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) StartClip(channel, clip, true);
}

void AnimatedModel::SetTime(float frames) {
    for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) {
        int active = FindActiveClip(m_clips[channel], m_clipCounts[channel]);
        // Channels without clips land here, so the record index below is not negative.
        if (active < 0) continue;
        for (const AnimatedModelBinding& entry : m_clips[channel][active].bindings)
            entry.binding->player.SetTime(frames);
    }
}

void AnimatedModel::Animate(float frames, bool flag) {
    (void)flag;
    // Callers count in sixtieths of a second: 30 frames move the tree by 0.5 seconds.
    if (m_scene != nullptr) m_scene->Update(frames / 60.0f);
}

void AnimatedModel::Update(float dt, bool flag) {
    (void)dt;
    (void)flag;
}

Color AnimatedModel::GetMaterialColor(int index) const {
    if (m_scene == nullptr || index < 0 || index >= m_scene->GetMaterialCount()) return Color();
    // The colour is packed with its first component in the low byte: 0x80FF4020 is passed on as
    // 0x20, 0x40, 0xFF, 0x80.
    uint32_t rgba = m_scene->GetMaterialEntry(index).material->GetMaterial()->diffuseColor;
    return Color::FromBytes(static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
                            static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24));
}

void AnimatedModel::SetAlpha(uint8_t alpha) {
    if (m_scene == nullptr) return;
    // The byte is scaled to 0 to 1, so 255 gives 1.0 and 51 gives 0.2.
    for (int i = 0; i < m_scene->GetMaterialCount(); ++i)
        m_scene->GetMaterialEntry(i).material->GetMaterial()->SetAlpha(static_cast<float>(alpha) / 255.0f);
}
