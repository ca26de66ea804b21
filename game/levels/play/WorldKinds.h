/*
 * Ties each world index to its name and retro flag; the subclasses add nothing but a constructor,
 * and the tempo comes from the caller. An index must equal the slot CreateWorlds stores the object
 * in, because GetWorld looks worlds up by slot while the object reports its own index.
 */
#pragma once
// The seven worlds, one class each, with their names and retro flags.

#include "game/levels/play/World.h"

class SkyWorld : public World {
public:
    explicit SkyWorld(float beatsPerMinute) : World(0, "The Sky", false, beatsPerMinute) {}
};

class WatersWorld : public World {
public:
    explicit WatersWorld(float beatsPerMinute) : World(1, "Waters", false, beatsPerMinute) {}
};

class NatureWorld : public World {
public:
    explicit NatureWorld(float beatsPerMinute) : World(2, "Super-Nature", false, beatsPerMinute) {}
};

class CyberWorld : public World {
public:
    explicit CyberWorld(float beatsPerMinute) : World(3, "Cyber", false, beatsPerMinute) {}
};

class GearsWorld : public World {
public:
    explicit GearsWorld(float beatsPerMinute) : World(4, "Gears", false, beatsPerMinute) {}
};

// The true flag makes CompleteLevel skip the end bonuses.
class RetroWorld : public World {
public:
    explicit RetroWorld(float beatsPerMinute) : World(5, "Retro", true, beatsPerMinute) {}
};

class Retro2World : public World {
public:
    explicit Retro2World(float beatsPerMinute) : World(6, "Retro2", true, beatsPerMinute) {}
};
