#pragma once
// A fresh save image for each test, a character list of 14 characters, the
// game's screens installed for the save, and a record of the reward popups
// and achievements the save game asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/InstallSaveGameUi.h"
#include "game/save/Achievements.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/save/SaveGameUi.h"
#include "game/zavuzi/CharacterList.h"
#include "tests/support/ChoiceOnlyPlayers.h"

class SaveFixture : public testing::Test {
protected:
    void SetUp() override {
        ResetSaveGameData(*SaveGame::GetData());
        const int32_t costumes[14] = {4, 3, 2, 1, 0, 5, 2, 2, 1, 1, 1, 1, 1, 1};
        CreateCharacterList(costumes, 14);
        Popups().clear();
        Achievements().clear();
        // The game's screens, with the reward popups recorded instead.
        InstallSaveGameUi();
        SaveGameUi ui = GetSaveGameUi();
        ui.showRewardPopup = [](int reward) { Popups().push_back(reward); };
        SetSaveGameUi(ui);
        SetAchievementObserver([](int number) { Achievements().push_back(number); });
    }
    void TearDown() override {
        SetSaveGameUi(SaveGameUi{});
        SetAchievementObserver(nullptr);
        DestroyCharacterList();
        ResetSaveGameData(*SaveGame::GetData());
    }

    static std::vector<int>& Popups() {
        static std::vector<int> popups;
        return popups;
    }
    static std::vector<int>& Achievements() {
        static std::vector<int> achievements;
        return achievements;
    }

    // The image's bytes, to show that a call changed nothing.
    static std::string ImageBytes() {
        std::string bytes(kSaveGameImageSize, '\0');
        WriteSaveGameImage(*SaveGame::GetData(), reinterpret_cast<uint8_t*>(&bytes[0]));
        return bytes;
    }

    // The character choice without the characters' files.
    ChoiceOnlyPlayers m_choiceOnly;
};
