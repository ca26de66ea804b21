#pragma once
// The boss of a level: level 19 of worlds 0 to 4 has one, of its world's
// class; every other level (and any index outside those ranges) none.

class LevelBoss;

// A new boss owned by the caller, or null.
LevelBoss* CreateBossForLevel(int worldIndex, int levelIndex);
