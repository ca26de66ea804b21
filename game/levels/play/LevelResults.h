#pragma once
// The end of a level as the save data keep it: player 0's run folded into
// the level's result at the played difficulty (difficulty 0 in the retro
// worlds), the lifetime statistics, the rewards and achievements they
// earn, and the scores posted to the local leaderboards. Nothing here
// writes the save; the level's end does. Main thread only.

// Player 0's run through its run record, after the end-of-level bonuses are
// in the score; nothing for another player or while player 0's results are
// blocked.
void RecordLevelCompletion(int player, int world, int level);
// Right after RecordLevelCompletion: posts player 0's scores (level, total,
// gold, Perfects, world) for the profile signed in on input slot 0; nothing
// without one or while player 0's results are blocked. The level's post is
// kept as the pending one.
void PostLevelResults(int world, int level);
// Hands a new presence number to the signed-in profile; nothing when it is
// the last one handed over or nobody is signed in.
void SetRichPresence(int presence);
