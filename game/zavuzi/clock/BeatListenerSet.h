#pragma once
// One of a beat clock's listener sets: each listener at most once, told in
// ascending address order. Listeners are not owned.
//
// A listener may add or remove listeners of the set that is telling it: one
// added during the walk is first told at the set's next notification, one
// removed is not called again. Only adding a listener may allocate; the walk
// itself never does.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/zavuzi/clock/BeatListener.h"

class BeatListenerSet {
public:
    BeatListenerSet() = default;
    BeatListenerSet(const BeatListenerSet&) = delete;
    BeatListenerSet& operator=(const BeatListenerSet&) = delete;

    // Holds listener unless it is held already; null is ignored. May allocate.
    void Add(BeatListener* listener);
    // Lets go of listener when it is held; it is never deleted.
    void Remove(BeatListener* listener);
    // Also true for one added during the current walk.
    bool Contains(const BeatListener* listener) const;

    // OnTick(count) on every listener held when the walk starts and not
    // removed before its turn.
    void Notify(uint32_t count);

private:
    int FindHeld(const BeatListener* listener) const;
    // After the outermost walk: closes the gaps of removed listeners and
    // sorts in the ones added meanwhile (growing the storage only for those).
    void Settle();

    DynArray<BeatListener*> m_listeners;  // ascending addresses; null where one was removed mid-walk
    DynArray<BeatListener*> m_added;      // added during the walk, not told before it ends
    int m_walkDepth = 0;
};
