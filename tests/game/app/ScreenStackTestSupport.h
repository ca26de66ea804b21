#pragma once
// The screen stack with recording screens in every slot of the screen table
// and a clock that moves only when the test moves it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ErrorBox.h"
#include "game/app/FrameUpdate.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/ui/EmptyScreen.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ScreenTable.h"

// What a recording screen does beyond writing its calls down.
struct ScreenScript {
    int notLoadedPolls = 0;  // IsLoaded answers false this many times after each Load
    // Called with the number of the fixed step (1, 2, ...) of each Update with dt > 0.
    std::function<void(int step)> onStep;
    std::function<void()> onStart;
    std::function<void()> onStop;
};

// Writes "<name> <call>" for every screen operation except the fixed
// steps, which it counts. Base is the screen class it stands for.
template <typename Base>
class RecordingScreen : public Base {
public:
    template <typename... Args>
    RecordingScreen(std::vector<std::string>& log, std::string name, Args... args)
        : Base(args...), m_log(log), m_name(std::move(name)) {}

    void Init() override { Note("init"); }
    void Shutdown() override { Note("shutdown"); }
    void Load() override {
        Note("load");
        m_pollsLeft = script.notLoadedPolls;
    }
    bool IsLoaded() override {
        ++polls;
        if (m_pollsLeft == 0) return true;
        --m_pollsLeft;
        return false;
    }
    void Start() override {
        Note("start");
        Base::Start();
        if (script.onStart) script.onStart();
    }
    void Stop() override {
        Note("stop");
        if (script.onStop) script.onStop();
    }
    void Unload() override { Note("unload"); }
    void Update(float dt) override {
        if (dt == 0.0f) {
            Note("update 0");
            return;
        }
        ++steps;
        EXPECT_EQ(dt, kFixedStep) << m_name;
        if (script.onStep) script.onStep(steps);
    }
    void PostUpdate(float time) override {
        if (time == 0.0f) {
            Note("postupdate 0");
            return;
        }
        postUpdates.push_back(time);
    }
    void OnCovered() override { Note("covered"); }
    void OnFocusLost() override { Note("focus lost"); }
    void OnFocusGained() override { Note("focus gained"); }
    void OnResumed() override { Note("resumed"); }

    ScreenScript script;
    int polls = 0;
    int steps = 0;
    std::vector<float> postUpdates;  // with a time above 0

private:
    void Note(const char* call) { m_log.push_back(m_name + " " + call); }

    std::vector<std::string>& m_log;
    std::string m_name;
    int m_pollsLeft = 0;
};

using RecordingMenuScreen = RecordingScreen<EmptyScreen>;
using RecordingGameScreen = RecordingScreen<GameScreen>;

// The screens the scenarios use by name; the others are "s<id>".
constexpr MenuId kMenu = kMenuMainMenu;
constexpr MenuId kWorld = kMenuWorldMap;
constexpr MenuId kLevels = kMenuLevelMap;
constexpr MenuId kOptions = kMenuOptions;
constexpr MenuId kGame = kMenuGame;

// A frame of the main loop at 60 frames a second, in microseconds.
constexpr int64_t kFrame = 16667;

class ScreenStackTest : public testing::Test {
protected:
    void SetUp() override {
        g_sNow = 1000000000;
        SetFrameTickSource(&FakeTicks);
        CreateLoadingOverlay(false, nullptr);
        for (MenuId id = 0; id < kMenuNone; ++id) {
            if (id == kMenuUnused) continue;
            MenuScreen* screen;
            if (id == kGame) {
                m_game = std::make_unique<RecordingGameScreen>(m_log, "game");
                // The stack's own calls only: no level behind the screen.
                m_game->SetServices(&m_noLevel);
                m_game->GetPauseMenu().SetServices(&m_noPause);
                // No level fades in behind it: the overlay may open at once.
                m_game->script.onStart = [this] { m_game->GetFade().SetMode(kFadeSteady); };
                screen = m_game.get();
            } else {
                m_screens[id] = std::make_unique<RecordingMenuScreen>(m_log, NameOf(id), id);
                screen = m_screens[id].get();
            }
            m_replaced[id] = ReplaceScreen(id, screen);
        }
        StartUp();
        m_log.clear();
    }

    void TearDown() override {
        ShutDown();
        // A screen of a derived fixture left in the table would outlive the
        // fixture and crash whatever test uses the table next in this process.
        for (MenuId id = 0; id < kMenuNone; ++id) {
            if (id == kMenuUnused) continue;
            MenuScreen* ours = id == kGame ? static_cast<MenuScreen*>(m_game.get()) : m_screens[id].get();
            EXPECT_EQ(ReplaceScreen(id, m_replaced[id]), ours) << "screen " << id << " was left replaced";
        }
        DestroyLoadingOverlay();
        ErrorBox::RemoveAll();
        SetFrameTickSource(nullptr);
    }

    void StartUp() {
        MenuManager::Init();
        m_initialised = true;
    }
    void ShutDown() {
        if (m_initialised) MenuManager::Shutdown();
        m_initialised = false;
    }

    static const char* NameOf(MenuId id) {
        static std::string names[kMenuNone];
        switch (id) {
            case kMenu:
                return "menu";
            case kWorld:
                return "world";
            case kLevels:
                return "levels";
            case kOptions:
                return "options";
            case kGame:
                return "game";
            default:
                break;
        }
        names[id] = "s" + std::to_string(id);
        return names[id].c_str();
    }

    // The recording screen of an id (never 18).
    RecordingMenuScreen& Screen(MenuId id) { return *m_screens[id]; }
    RecordingGameScreen& Game() { return *m_game; }
    // Its script, the same for both kinds.
    ScreenScript& ScriptOf(MenuId id) { return id == kGame ? m_game->script : m_screens[id]->script; }

    // One frame update after time moved on by us microseconds.
    int Frame(int64_t us = kFrame) {
        g_sNow += us;
        return UpdateGameFrame();
    }
    // Frames until the change requested before it has finished, or was
    // ignored (at most 200).
    int Settle() {
        for (int frames = 1; frames <= 200; ++frames) {
            Frame();
            bool running = MenuManager::GetActiveMenu() != nullptr || MenuManager::GetStackDepth() == 0;
            if (running && GetLoadingOverlay()->GetState() == kLoadingHidden) return frames;
        }
        ADD_FAILURE() << "the screen change did not finish";
        return -1;
    }
    // Brings up a stack: a switch to the first id, then pushes of the rest.
    void BringUp(const std::vector<MenuId>& ids) {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i == 0)
                MenuManager::SwitchTo(ids[i]);
            else
                MenuManager::Push(ids[i]);
            Settle();
        }
        m_log.clear();
    }
    static int64_t Now() { return g_sNow; }
    static void Advance(int64_t us) { g_sNow += us; }

    std::vector<std::string> m_log;

private:
    static int64_t FakeTicks() { return g_sNow; }

    static inline int64_t g_sNow = 0;
    std::unique_ptr<RecordingMenuScreen> m_screens[kMenuNone];
    std::unique_ptr<RecordingGameScreen> m_game;
    GameScreenServices m_noLevel;
    PauseMenuServices m_noPause;
    MenuScreen* m_replaced[kMenuNone] = {};
    bool m_initialised = false;
};
