#pragma once
// What the runners, the beats and the level being played ask of the screens
// above them. The game's start-up installs the screens' answers
// (game/app/PlayHooks.h); without them every call does nothing. Main thread
// only.

class PlayUi {
public:
    virtual ~PlayUi() = default;

    // While the in-game screen is the active one: leave for the retro level.
    virtual void StartRetroTransition(int world, int level) = 0;
};

// Not owned; null for none.
void SetPlayUi(PlayUi* ui);
// The installed one, or one that does nothing.
PlayUi& GetPlayUi();
