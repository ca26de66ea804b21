/*
 * Keeps a sorted array of listeners that may change while it is being walked. Outside a walk,
 * adding and removing edit the array at once; during one, a removal blanks its slot and an
 * addition waits in a second list. When the outermost notification ends, one pass brings both into
 * the array.
 */
#include "game/zavuzi/clock/BeatListenerSet.h"

namespace {
bool ComesBefore(const BeatListener* a, const BeatListener* b) {
    // Compared as integers because < on pointers to unrelated objects has no specified order.
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

void InsertOrdered(DynArray<BeatListener*>& listeners, BeatListener* listener) {
    int index = 0;
    while (index < listeners.Num() && ComesBefore(listeners[index], listener)) ++index;
    listeners.Insert(index, listener);
}
}  // namespace

void BeatListenerSet::Add(BeatListener* listener) {
    if (listener == nullptr || Contains(listener)) return;
    if (m_walkDepth == 0) {
        InsertOrdered(m_listeners, listener);
        return;
    }
    m_added.Append(listener);
}

void BeatListenerSet::Remove(BeatListener* listener) {
    if (listener == nullptr) return;
    int index = FindHeld(listener);
    if (index >= 0) {
        // The walk goes by index, so a slot may not move under it.
        if (m_walkDepth > 0)
            m_listeners[index] = nullptr;
        else
            m_listeners.RemoveIndex(index);
        return;
    }
    // A listener added and removed within one walk is only here, so it is never told.
    m_added.Remove(listener);
}

bool BeatListenerSet::Contains(const BeatListener* listener) const {
    if (listener == nullptr) return false;
    if (FindHeld(listener) >= 0) return true;
    for (const BeatListener* added : m_added)
        if (added == listener) return true;
    return false;
}

void BeatListenerSet::Notify(uint32_t count) {
    // A depth rather than a flag: OnTick may notify this set again, and the inner walk must not
    // settle slots the outer one still indexes.
    ++m_walkDepth;
    // Slots only turn null during a walk, so indices stay valid.
    for (int i = 0; i < m_listeners.Num(); ++i) {
        BeatListener* listener = m_listeners[i];
        if (listener != nullptr) listener->OnTick(count);
    }
    if (--m_walkDepth == 0) Settle();
}

int BeatListenerSet::FindHeld(const BeatListener* listener) const {
    for (int i = 0; i < m_listeners.Num(); ++i)
        if (m_listeners[i] == listener) return i;
    return -1;
}

void BeatListenerSet::Settle() {
    // With [A, null, C] held and B waiting, kept ends at 2, the array shrinks to [A, C], and B is
    // then inserted between them.
    int kept = 0;
    for (int i = 0; i < m_listeners.Num(); ++i)
        if (m_listeners[i] != nullptr) m_listeners[kept++] = m_listeners[i];
    m_listeners.SetNum(kept);
    for (BeatListener* listener : m_added) InsertOrdered(m_listeners, listener);
    m_added.Empty();
}
