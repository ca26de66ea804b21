#include "game/zavuzi/IdleActState.h"

#include "game/zavuzi/Player.h"

bool IdleActState::Enter() {
    m_player->SetActState(kActStateIdle);
    m_player->UpdateAnimation();
    return true;
}
