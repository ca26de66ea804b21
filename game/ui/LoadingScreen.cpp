#include "game/ui/LoadingScreen.h"

#include "game/ui/FrameTicks.h"
#include "game/zavuzi/PlayerInput.h"

namespace {
constexpr float kInputStep = 0.016666668f;
// Without vsync at most one frame per this many microseconds.
constexpr int32_t kFramePause = 8333;
// With vsync a frame is due in the last millisecond before each 1/60 s.
constexpr int32_t kVsyncPeriod = 16667;
constexpr int32_t kVsyncWindow = 1000;
}  // namespace

void LoadingScreen::EnableTips(bool enable) { m_tipState = enable ? kTipEnabled : kTipOff; }

void LoadingScreen::Show() {
    m_state = kLoadingIntro;
    m_lastDrawTime = static_cast<uint64_t>(GetFrameTicks());
    m_lastUpdateTime = m_lastDrawTime;
}

void LoadingScreen::Hide() {
    if (m_state == kLoadingHidden) return;
    m_state = kLoadingOutro;
    if (m_tipState != kTipOff) m_tipState = kTipOutro;
}

void LoadingScreen::Clear() {
    m_state = kLoadingHidden;
    m_tipState = kTipEnabled;
}

float LoadingScreen::Update() {
    uint64_t now = static_cast<uint64_t>(GetFrameTicks());
    float dt = static_cast<float>(static_cast<double>(now - m_lastUpdateTime) * 0.001 * 0.001);
    if (m_state == kLoadingIntro) {
        m_state = kLoadingIdle;
        if (m_tipState != kTipOff) m_tipState = kTipIntro;
    } else if (m_state == kLoadingOutro) {
        m_state = kLoadingFinished;
    }
    int32_t elapsed = static_cast<int32_t>(now - m_lastDrawTime);
    bool due = m_vsync ? kVsyncPeriod - elapsed % kVsyncPeriod < kVsyncWindow : elapsed > kFramePause;
    if (due) {
        UpdatePlayerInput(kInputStep);
        m_frameDue = true;
    }
    m_lastUpdateTime = now;
    return dt;
}

void LoadingScreen::Draw() {
    m_lastDrawTime = static_cast<uint64_t>(GetFrameTicks());
    m_frameDue = false;
}
