#pragma once
// One touch between a player and a beat, kept until the beats' contact
// dispatch has handled it.

#include <cstdint>

class BeatFace;
class PhysicsPlayer;

// How a touch of the first contact list came about.
enum ContactCode : int32_t {
    kContactCodeKick = 0,   // a hit box (or the stomp probe) while kicking or slide-kicking
    kContactCodeBody = 1,   // the main body; the stomp probe while blocking
    kContactCodeOther = 2,  // any other touch by a hit box or the stomp probe
};

struct ContactRecord {
    BeatFace* instance = nullptr;     // not owned
    PhysicsPlayer* player = nullptr;  // not owned
    int32_t code = -1;                // first list: a ContactCode; -1 in the second list
    float distance = 0.0f;            // second list: how far along its sweep the beat was met
};
