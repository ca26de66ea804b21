#pragma once
// Records what a beat clock tells its four sets, one update at a time, as
// text: "bar 1, beat 0, half 0, quarter 0" for a bar tick.

#include <string>

#include "game/zavuzi/clock/BeatClock.h"

class BeatRecorder {
public:
    explicit BeatRecorder(BeatClock& clock)
        : m_clock(clock),
          m_bar(*this, "bar"),
          m_beat(*this, "beat"),
          m_half(*this, "half"),
          m_quarter(*this, "quarter") {
        clock.AddBarListener(&m_bar);
        clock.AddBeatListener(&m_beat);
        clock.AddHalfBeatListener(&m_half);
        clock.AddQuarterBeatListener(&m_quarter);
    }
    ~BeatRecorder() {
        m_clock.RemoveBarListener(&m_bar);
        m_clock.RemoveBeatListener(&m_beat);
        m_clock.RemoveHalfBeatListener(&m_half);
        m_clock.RemoveQuarterBeatListener(&m_quarter);
    }
    BeatRecorder(const BeatRecorder&) = delete;
    BeatRecorder& operator=(const BeatRecorder&) = delete;

    // What Start tells the sets.
    std::string Start() {
        m_text.clear();
        m_clock.Start();
        return m_text;
    }
    // What one update tells the sets; empty when no tick fires.
    std::string Update(float dt) {
        m_text.clear();
        m_returned = m_clock.Update(dt);
        return m_text;
    }
    // What the clock's last Update returned.
    float Returned() const { return m_returned; }
    // Updates of dt until one fires a tick (at most limit updates); the
    // number of updates goes to updates.
    std::string UpdateUntilTick(float dt, int& updates, int limit = 1000) {
        for (updates = 1; updates <= limit; ++updates) {
            std::string text = Update(dt);
            if (!text.empty()) return text;
        }
        return "";
    }
    // The quarter set's count of updates since the last quarter tick, as the
    // quarter listener saw it when last told.
    uint32_t QuarterSawUpdatesSince() const { return m_quarterSawUpdates; }

private:
    class Listener : public BeatListener {
    public:
        Listener(BeatRecorder& owner, const char* name) : m_owner(owner), m_name(name) {}
        void OnTick(uint32_t count) override {
            if (!m_owner.m_text.empty()) m_owner.m_text += ", ";
            m_owner.m_text += std::string(m_name) + " " + std::to_string(count);
            if (this == &m_owner.m_quarter) m_owner.m_quarterSawUpdates = m_owner.m_clock.GetUpdatesSinceQuarterBeat();
        }

    private:
        BeatRecorder& m_owner;
        const char* m_name;
    };

    BeatClock& m_clock;
    Listener m_bar;
    Listener m_beat;
    Listener m_half;
    Listener m_quarter;
    std::string m_text;
    uint32_t m_quarterSawUpdates = 0;
    float m_returned = 0.0f;
};

// One fixed step at 60 updates a second, as a float.
constexpr float kStep = 0.016666668f;
