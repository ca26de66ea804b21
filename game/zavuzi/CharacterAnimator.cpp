/*
 * Keeps a character's animation sets and plays one weighted random entry at a time on its models,
 * with at most that entry's collision body enabled. Load binds the models first, because adding an
 * entry looks its clip up in the main model, and scales the weights last. Play then relies on
 * weights that add up to 1 and on sets sorted by id. The current set and entry are kept as
 * indices, which anything that inserts or clears sets must keep in step.
 */
#include "game/zavuzi/CharacterAnimator.h"

#include <box2d/b2_body.h>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/platform/os/FatalError.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/DeltaToFrames.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/CharacterAnimResource.h"

namespace {

// The draw of a play: 10 bits, as a fraction of 1.
constexpr int32_t kPickMask = 1023;
// Draws of 0 to 1023 thus give 0 up to 1023 / 1024, never 1 itself.
constexpr float kPickScale = 0.0009765625f;  // 1 / 1024

void ScaleRoot(AnimatedModel& model, float scale) {
    if (SceneModelNode* root = model.GetRoot()) root->SetScale(Vector4(scale, scale, scale, 0.0f));
}

// The root's local matrix becomes matrix with its axes scaled by the root's
// own scale; SetLocalMatrix keeps the axes' directions and the scale stays
// the root's.
void PlaceRoot(AnimatedModel& model, const Matrix4& matrix) {
    // An animator without a second model has no root there, so SetTransform can call this for both
    // models alike.
    SceneModelNode* root = model.GetRoot();
    if (root == nullptr) return;
    const Vector4& scale = root->GetScale();
    Matrix4 placed = matrix;
    const float axisScale[3] = {scale.x, scale.y, scale.z};
    // Covers the three axis columns only; the fourth, elements 12 to 15, holds the translation and
    // must stay unscaled.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row) placed.m[4 * column + row] *= axisScale[column];
    root->SetLocalMatrix(placed);
}

}  // namespace

void CharacterAnimator::Load(const CharacterAnimResource& resource) {
    if (resource.mainModel != nullptr) {
        // Each animator gets its own main model, so two characters of one resource can stand and
        // play differently. The reference from Clone is given back once the model is bound.
        SceneModelNode* copy = resource.mainModel->Clone();
        m_mainModel.Bind(copy);
        copy->Release();
        ScaleRoot(m_mainModel, resource.scale);
    }
    // Not a copy: the animators of one resource share the second model.
    if (resource.secondModel != nullptr) {
        m_secondModel.Bind(resource.secondModel);
        ScaleRoot(m_secondModel, resource.scale);
    }

    for (const CharacterAnimSet& set : resource.sets) {
        for (int32_t i = 0; i < set.clipCount; ++i) {
            const CharacterClip& clip = set.clips[i];
            if (set.hasBox == 0) {
                AddEntry(set.id, clip.name, clip.weight, clip.loop != 0);
                continue;
            }
            float cx = set.boxCentre.x;
            float cy = set.boxCentre.y;
            // A box centred at (1, 2) and sized 2 by 4 gives the rect 0, 0 to 2, 4 and the body
            // centre (0, 2).
            float halfWidth = set.boxSize.x / 2.0f;
            float halfHeight = set.boxSize.y / 2.0f;
            PhysicsRect rect = {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
            // The body's box is centred horizontally on the body; the rect keeps cx.
            AddEntryWithBox(set.id, clip.name, clip.weight, clip.loop != 0, rect,
                            b2Vec2(0.0f, (rect.y0 + rect.y1) / 2.0f));
        }
    }
    NormaliseWeights();
}

void CharacterAnimator::Play(int32_t setId, int32_t startFrame) {
    // Disabled before the set is looked up, so the old box is off on every way out. An id without
    // entries returns further down with the current entry unchanged, while a negative id clears
    // it.
    if (AnimEntry* current = CurrentEntry())
        if (current->box.hasBox != 0 && current->box.body != nullptr) current->box.body->SetEnabled(false);
    if (setId < 0) {
        m_currentSet = -1;
        m_currentEntry = -1;
        return;
    }
    int setIndex = FindSet(setId);
    // A set without clips (a file can hold one) plays like an id no set has.
    if (setIndex < 0 || m_sets[setIndex].entries.Num() == 0) return;
    DynArray<AnimEntry>& entries = m_sets[setIndex].entries;

    float x = static_cast<float>(GameRand() & kPickMask) * kPickScale;
    // The last entry is the fallback when rounding leaves the weights a little short of the draw.
    int chosen = entries.Num() - 1;
    for (int i = 0; i < entries.Num(); ++i) {
        // Takes weights off the draw until nothing is left. With weights 0.25 and 0.75, a draw of
        // 256 gives x = 0.25 and picks entry 0; a draw of 512 leaves 0.25 after the first and
        // picks entry 1.
        x -= entries[i].weight;
        // Written as a negation so that an x that is not a number also stops here, at the entry
        // reached.
        if (!(x > 0.0f)) {
            chosen = i;
            break;
        }
    }
    m_currentSet = setIndex;
    m_currentEntry = chosen;
    AnimEntry& entry = entries[chosen];
    if (entry.box.hasBox != 0 && entry.box.body != nullptr) entry.box.body->SetEnabled(true);

    if (entry.loop != 0) {
        // A negative index marks a clip the main model lacks on that channel; the channel is then
        // left as it was.
        if (entry.channel0Clip >= 0) m_mainModel.PlayClip(0, static_cast<uint32_t>(entry.channel0Clip));
        if (entry.channel1Clip >= 0) m_mainModel.PlayClip(1, static_cast<uint32_t>(entry.channel1Clip));
    } else {
        if (entry.channel0Clip >= 0) m_mainModel.PlayClipOnce(0, static_cast<uint32_t>(entry.channel0Clip));
        if (entry.channel1Clip >= 0) m_mainModel.PlayClipOnce(1, static_cast<uint32_t>(entry.channel1Clip));
    }
    if (startFrame != 0) m_mainModel.SetTime(static_cast<float>(startFrame));
}

void CharacterAnimator::Advance(float dt) {
    // The speed factor scales both models alike, which keeps them in step.
    float frames = DeltaToFrames(dt) * m_speed;
    m_mainModel.Animate(frames, false);
    if (m_secondModel.GetRoot() != nullptr) m_secondModel.Animate(frames, false);
}

void CharacterAnimator::SetTransform(const Matrix4& matrix) {
    PlaceRoot(m_mainModel, matrix);
    PlaceRoot(m_secondModel, matrix);
}

void CharacterAnimator::Clear() {
    m_sets.Clear();
    // The indices refer to the sets just dropped and would point outside the empty array.
    m_currentSet = -1;
    m_currentEntry = -1;
    m_mainModel.Release();
    m_secondModel.Release();
}

// A clip's time comes from file values: one that is not a number, or out of
// range, reads as frame 0.
int CharacterAnimator::GetCurrentFrame() const {
    const float time = m_mainModel.GetChannelTime(0);
    // Converting a float outside the range of int is undefined, hence the limits, the largest
    // float below 2^31 and its negative. A value that is not a number fails both comparisons.
    return time > -2147483520.0f && time < 2147483520.0f ? static_cast<int>(time) : 0;
}

b2Body* CharacterAnimator::GetCurrentBody() const {
    const AnimEntry* current = GetCurrentEntry();
    return current != nullptr ? current->box.body : nullptr;
}

const PhysicsRect& CharacterAnimator::GetCurrentBoxRect() const { return RequireCurrent().box.rect; }

const b2Vec2& CharacterAnimator::GetCurrentBoxCentre() const { return RequireCurrent().box.centre; }

bool CharacterAnimator::HasCurrentBox() const { return RequireCurrent().box.hasBox != 0; }

const AnimEntry* CharacterAnimator::GetCurrentEntry() const {
    // Testing the set alone is enough, because Play and Clear change both indices together.
    if (m_currentSet < 0) return nullptr;
    return &m_sets[m_currentSet].entries[m_currentEntry];
}

AnimEntry* CharacterAnimator::CurrentEntry() {
    if (m_currentSet < 0) return nullptr;
    return &m_sets[m_currentSet].entries[m_currentEntry];
}

// For the box getters, which return references or a plain answer and so cannot report that nothing
// is playing. Callers that may come before the first Play should use GetCurrentEntry.
const AnimEntry& CharacterAnimator::RequireCurrent() const {
    const AnimEntry* current = GetCurrentEntry();
    if (current == nullptr) FatalError("CharacterAnimator: no current entry");
    return *current;
}

const AnimEntry& CharacterAnimator::GetEntry(int32_t setId, int k) const {
    int setIndex = FindSet(setId);
    if (setIndex < 0 || k < 0 || k >= m_sets[setIndex].entries.Num())
        FatalError("CharacterAnimator: no entry %d in set %d", k, setId);
    return m_sets[setIndex].entries[k];
}

int CharacterAnimator::GetEntryCount(int32_t setId) const {
    int setIndex = FindSet(setId);
    return setIndex >= 0 ? m_sets[setIndex].entries.Num() : 0;
}

// Needs the entries loaded, since it makes one body for each entry with a box. Nothing is enabled
// here: an entry already playing gets its body enabled at the next Play.
void CharacterAnimator::CreateBodies(int layer, PhysicsUserData* userData) {
    PhysicsWorld* world = GetPhysicsWorld();
    if (world == nullptr) return;
    for (AnimSet& set : m_sets)
        for (AnimEntry& entry : set.entries)
            if (entry.box.hasBox != 0)
                entry.box.body =
                    world->CreateInactiveBox(layer, b2Vec2(0.0f, 0.0f), entry.box.rect, entry.box.centre, userData);
}

void CharacterAnimator::SetBodiesTransform(float x, float y, float angle) {
    // Moves the disabled bodies too, so whichever one Play enables next is already in the
    // character's place.
    for (AnimSet& set : m_sets)
        for (AnimEntry& entry : set.entries)
            if (entry.box.hasBox != 0 && entry.box.body != nullptr) entry.box.body->SetTransform(b2Vec2(x, y), angle);
}

// Drops the pointers without destroying the bodies, for use when the bodies no longer belong to
// the animator. Afterwards Play and SetBodiesTransform pass over these entries.
void CharacterAnimator::ForgetBodies() {
    for (AnimSet& set : m_sets)
        for (AnimEntry& entry : set.entries) entry.box.body = nullptr;
}

void CharacterAnimator::AddEntry(int32_t setId, const char* clipName, float weight, bool loop) {
    AppendEntry(setId, clipName, weight, loop);
}

void CharacterAnimator::AddEntryWithBox(int32_t setId, const char* clipName, float weight, bool loop,
                                        const PhysicsRect& rect, const b2Vec2& centre) {
    // The reference points into the set's array and holds only until another entry is added.
    AnimEntry& entry = AppendEntry(setId, clipName, weight, loop);
    entry.box.rect = rect;
    entry.box.centre = centre;
    entry.box.hasBox = 1;
}

void CharacterAnimator::NormaliseWeights() {
    for (AnimSet& set : m_sets) {
        float sum = 0.0f;
        for (const AnimEntry& entry : set.entries) sum += entry.weight;
        // Weights that add up to 0 cannot be divided; the first entry then takes the whole draw.
        // Otherwise 2, 1, 1 becomes 0.5, 0.25, 0.25.
        if (sum == 0.0f) {
            for (int i = 0; i < set.entries.Num(); ++i) set.entries[i].weight = i == 0 ? 1.0f : 0.0f;
            continue;
        }
        for (AnimEntry& entry : set.entries) entry.weight /= sum;
    }
}

// Binary search for the first set whose id is not below setId, so m_sets must stay in ascending id
// order. Returns -1 when that set has another id or there is none.
int CharacterAnimator::FindSet(int32_t setId) const {
    int low = 0;
    int high = m_sets.Num();
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (m_sets[middle].id < setId)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_sets.Num() && m_sets[low].id == setId ? low : -1;
}

AnimEntry& CharacterAnimator::AppendEntry(int32_t setId, const char* clipName, float weight, bool loop) {
    int setIndex = FindSet(setId);
    if (setIndex < 0) {
        // Finds the place that keeps the ids ascending: adding 5 to 2, 4, 9 inserts at index 2.
        setIndex = 0;
        while (setIndex < m_sets.Num() && m_sets[setIndex].id < setId) ++setIndex;
        m_sets.Insert(setIndex, AnimSet{setId, DynArray<AnimEntry>()});
        // The insertion moved this set and those behind it up by one, so a current index at or
        // past it must follow to keep naming the same set.
        if (m_currentSet >= setIndex) ++m_currentSet;
    }
    AnimEntry entry;
    entry.present = 1;
    entry.weight = weight;
    entry.loop = loop ? 1 : 0;
    // Looked up by name once, here, and kept as indices into the main model's clips; without a
    // bound main model there is nothing to find.
    entry.channel0Clip = m_mainModel.FindClip(0, clipName);
    entry.channel1Clip = m_mainModel.FindClip(1, clipName);
    DynArray<AnimEntry>& entries = m_sets[setIndex].entries;
    entries.Append(entry);
    return entries[entries.Num() - 1];
}
