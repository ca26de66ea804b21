#pragma once
// For tests that choose characters without the files behind them: while it
// lives, the players manager keeps the choice and loads or releases no
// character resource.

#include "game/zavuzi/PlayersManagerCalls.h"

class ChoiceOnlyPlayers : public PlayersManagerCalls {
public:
    ChoiceOnlyPlayers() { SetPlayersManagerCalls(this); }
    ~ChoiceOnlyPlayers() override { SetPlayersManagerCalls(nullptr); }
    ChoiceOnlyPlayers(const ChoiceOnlyPlayers&) = delete;
    ChoiceOnlyPlayers& operator=(const ChoiceOnlyPlayers&) = delete;

    void SetCharacterResource(int, const char*) override {}
    void ReleaseCharacter(int) override {}
    void ReleaseCharacterResource(int) override {}
};
