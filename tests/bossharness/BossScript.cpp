#include "tests/bossharness/BossScript.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

struct ActionName {
    const char* name;
    BossAction action;
};

const ActionName kActions[] = {
    {"set", BossAction::kSet},
    {"hit", BossAction::kHit},
    {"release", BossAction::kRelease},
    {"move", BossAction::kMove},
    {"checkpoint", BossAction::kCheckpoint},
    {"restart", BossAction::kRestart},
    {"pause", BossAction::kPause},
    {"resume", BossAction::kResume},
    {"finish", BossAction::kFinish},
    {"leave", BossAction::kLeave},
    {"join", BossAction::kJoin},
};

bool Fail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool BossScript::Parse(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string lineText;
    int lineNumber = 0;
    while (std::getline(lines, lineText)) {
        // Blank and comment lines count too, so error messages match the text.
        ++lineNumber;
        size_t hash = lineText.find('#');
        if (hash != std::string::npos) lineText.erase(hash);
        std::istringstream words(lineText);
        std::string stepWord;
        if (!(words >> stepWord)) continue;
        BossScriptAction action;
        action.line = lineNumber;
        char* end = nullptr;
        // The range is tested on the long, not on its int copy: a number too big for a long is
        // clamped by strtol and still lands above the limit. For 12x, end stops at the x and the
        // step is refused.
        long step = std::strtol(stepWord.c_str(), &end, 10);
        action.step = static_cast<int>(step);
        if (*end != '\0' || step < 0 || step > 10000000)
            return Fail(error, lineNumber, "bad step \"" + stepWord + "\"");
        // Equal steps are allowed. The order lets Run go through the list with one index that only
        // moves forward.
        if (!actions.empty() && action.step < actions.back().step)
            return Fail(error, lineNumber, "step " + stepWord + " comes before the line above");
        std::string name;
        if (!(words >> name)) return Fail(error, lineNumber, "no action");
        const ActionName* found =
            std::find_if(std::begin(kActions), std::end(kActions), [&](const ActionName& a) { return name == a.name; });
        if (found == std::end(kActions)) return Fail(error, lineNumber, "unknown action \"" + name + "\"");
        action.action = found->action;
        if (action.action == BossAction::kSet && !(words >> action.field))
            return Fail(error, lineNumber, "set names no field");
        std::string word;
        while (words >> word) {
            char* valueEnd = nullptr;
            float value = std::strtof(word.c_str(), &valueEnd);
            if (*valueEnd != '\0') return Fail(error, lineNumber, "bad number \"" + word + "\"");
            action.values.push_back(value);
        }
        // Only the presence of values is checked here; how many a field takes depends on its type,
        // which Apply knows.
        bool wantsValues = action.action == BossAction::kSet || action.action == BossAction::kMove;
        if (wantsValues && action.values.empty()) return Fail(error, lineNumber, name + " needs a value");
        if (!wantsValues && !action.values.empty()) return Fail(error, lineNumber, name + " takes no value");
        actions.push_back(action);
    }
    return true;
}
