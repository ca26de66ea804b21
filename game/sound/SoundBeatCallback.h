#pragma once
// A beat listener that hands each tick to an operation of its owner: the
// sound manager's hold flushes, the music player's bars, the note player's
// quarter beats. Neither owns the other; the owner removes it from the clock.

#include <cstdint>

#include "game/zavuzi/clock/BeatListener.h"

template <typename Owner>
class SoundBeatCallback : public BeatListener {
public:
    using Operation = void (Owner::*)(uint32_t count);

    SoundBeatCallback(Owner* owner, Operation operation) : m_owner(owner), m_operation(operation) {}
    SoundBeatCallback(const SoundBeatCallback&) = delete;
    SoundBeatCallback& operator=(const SoundBeatCallback&) = delete;

    void OnTick(uint32_t count) override { (m_owner->*m_operation)(count); }

private:
    Owner* m_owner;
    Operation m_operation;
};
