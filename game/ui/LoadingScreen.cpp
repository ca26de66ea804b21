/*
 * Drives the loading overlay as two small state machines, one for the overlay and one for its
 * tips, both moved on by Update when it sees that an animation has ended. Show starts the intro
 * and stamps the times that Update measures from, so it has to come first. Update also decides
 * when a frame is due; the flag stays up until Draw clears it and restarts the pacing clock. Hide
 * leads to the finished state, and Clear readies the overlay for another round.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameRandom.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingTips.h"
#include "game/zavuzi/PlayerInput.h"

namespace {
constexpr float kInputStep = 0.016666668f;
// Without vsync at most one frame per this many microseconds.
constexpr int64_t kFramePause = 8333;
// With vsync a frame is due in the last millisecond before each 1/60 s.
constexpr int64_t kVsyncPeriod = 16667;
constexpr int64_t kVsyncWindow = 1000;

uint64_t Now() { return static_cast<uint64_t>(GetFrameTicks()); }
}  // namespace

LoadingScreen::LoadingScreen(bool vsync, const char* menuPath) : m_vsync(vsync) {
    if (menuPath == nullptr) return;
    m_menu = Menu::CreateByName(menuPath);
    ResourceManager::WaitForAll();
}

LoadingScreen::~LoadingScreen() { delete m_menu; }

void LoadingScreen::Play(const char* animation) {
    if (m_menu != nullptr) m_menu->PlayAnimationOnce(m_menu->FindAnimation(animation));
}

bool LoadingScreen::IsFinished(const char* animation) {
    return m_menu == nullptr || !m_menu->IsAnimationPlaying(animation);
}

void LoadingScreen::EnableTips(bool enable) {
    if (enable) {
        // This only arms the tips. The first one starts when Update sees the intro end, so
        // enabling them later, while the overlay idles, shows nothing until the next Show.
        m_tipState = kTipEnabled;
        return;
    }
    SetTipState(kTipOff);
    // A tip left on screen goes at once, without its outro's motion.
    MenuAnimation* outro = m_menu != nullptr ? m_menu->FindAnimation("tipOutro") : nullptr;
    if (outro == nullptr) return;
    m_menu->PlayAnimationOnce(outro);
    outro->SetTime(static_cast<float>(outro->length));
}

void LoadingScreen::Show() {
    Play("intro");
    m_state = kLoadingIntro;
    m_lastDrawTime = Now();
    m_lastUpdateTime = m_lastDrawTime;
}

void LoadingScreen::Hide() {
    if (m_state == kLoadingHidden) return;
    // Stopping has to come before the outro is played, or it would stop the outro as well.
    if (m_menu != nullptr) m_menu->StopAnimations();
    Play("outro");
    m_state = kLoadingOutro;
    if (m_tipState != kTipOff) SetTipState(kTipOutro);
}

void LoadingScreen::Clear() {
    m_state = kLoadingHidden;
    SetTipState(kTipEnabled);
}

void LoadingScreen::SetTipState(TipState state) {
    switch (state) {
        case kTipIntro: {
            int tip;
            // Draws again while the tip equals the last one, which ends only because there is more
            // than one tip. The initial -1 matches no index, so the first draw is accepted.
            do {
                tip = GameRand() % kLoadingTipCount;
            } while (tip == m_lastTip);
            m_lastTip = tip;
            if (m_menu != nullptr) m_menu->SetWidgetText("tip", kLoadingTips[tip]);
            Play("tipIntro");
            break;
        }
        case kTipIdle:
            Play("tipIdle");
            break;
        case kTipOutro:
            Play("tipOutro");
            break;
        default:
            break;
    }
    m_tipState = state;
}

// Tips go round intro, idle, outro and back to intro with a new text, at most one step per update.
// Off and enabled wait here for another call to move them.
void LoadingScreen::UpdateTips() {
    switch (m_tipState) {
        case kTipIntro:
            if (IsFinished("tipIntro")) SetTipState(kTipIdle);
            break;
        case kTipIdle:
            if (IsFinished("tipIdle")) SetTipState(kTipOutro);
            break;
        case kTipOutro:
            if (IsFinished("tipOutro")) SetTipState(kTipIntro);
            break;
        default:
            break;
    }
}

float LoadingScreen::Update() {
    uint64_t now = Now();
    // Microseconds to seconds, in double until the end: 16667 becomes about 0.0167.
    float dt = static_cast<float>(static_cast<double>(now - m_lastUpdateTime) * 0.001 * 0.001);
    if (m_menu != nullptr) m_menu->Update(dt);
    if (m_state == kLoadingIntro) {
        if (IsFinished("intro")) {
            if (m_menu != nullptr) m_menu->PlayAnimationLooped(m_menu->FindAnimation("idle"));
            if (m_tipState != kTipOff) SetTipState(kTipIntro);
            m_state = kLoadingIdle;
        }
    } else if (m_state == kLoadingOutro) {
        if (IsFinished("outro")) m_state = kLoadingFinished;
    }
    UpdateTips();
    int64_t elapsed = static_cast<int64_t>(now - m_lastDrawTime);
    // With vsync, 15667 elapsed leaves exactly 1000 and is not yet due, while 15668 leaves 999 and
    // is. The remainder lets a missed window come round again one period later. Without vsync,
    // 8334 is the first due value.
    bool due = m_vsync ? kVsyncPeriod - elapsed % kVsyncPeriod < kVsyncWindow : elapsed > kFramePause;
    if (due) {
        UpdatePlayerInput(kInputStep);
        m_frameDue = true;
    }
    m_lastUpdateTime = now;
    return dt;
}

int64_t LoadingScreen::MicrosecondsUntilFrameDue() const {
    if (m_frameDue) return 0;
    int64_t elapsed = static_cast<int64_t>(Now() - m_lastDrawTime);
    // The added 1 matches the strict comparisons in Update. With vsync and 10000 elapsed the wait
    // is 15668 - 10000 = 5668; at 16000 it is negative and becomes 0, as the window is already
    // open.
    int64_t wait = m_vsync ? kVsyncPeriod - kVsyncWindow + 1 - elapsed % kVsyncPeriod : kFramePause + 1 - elapsed;
    return wait > 0 ? wait : 0;
}

void LoadingScreen::Draw() {
    if (m_menu != nullptr) {
        RenderScene scene;
        scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, -1.0f, 1.0f);
        scene.Begin(Matrix4::Identity);
        m_menu->Draw();
        scene.End();
    }
    // Stamped after drawing, and also without a menu, so pacing works either way and the next
    // pause counts from the end of this draw.
    m_lastDrawTime = Now();
    m_frameDue = false;
}
