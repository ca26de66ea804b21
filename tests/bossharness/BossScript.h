#pragma once
// A boss run's script: one action a line, "<step> <action> [arguments]",
// run at 60 steps a second; an action acts at the start of its step, before
// the step's update. '#' starts a comment. The actions:
//   set <field> <value...>  write a public field of the boss (see its kind)
//   hit / release           set or clear the runner's hit flag
//   move <state>            the runner's move state
//   checkpoint              the runner passes a checkpoint beat
//   restart                 the players restart after a bonk
//   pause / resume          the pause overlay opens or closes
//   finish                  the level restarts from its beginning
//   leave / join            player 0 stops or starts being active

#include <string>
#include <vector>

enum class BossAction { kSet, kHit, kRelease, kMove, kCheckpoint, kRestart, kPause, kResume, kFinish, kLeave, kJoin };

struct BossScriptAction {
    int step = 0;
    BossAction action = BossAction::kHit;
    std::string field;          // kSet
    std::vector<float> values;  // kSet's values, kMove's state
    int line = 0;               // in the script text, from 1
};

struct BossScript {
    std::vector<BossScriptAction> actions;  // by step, in text order within a step

    // Parses text; false with "line N: ..." in error for a bad line (the
    // actions parsed so far stay).
    bool Parse(const std::string& text, std::string* error);
};
