#pragma once

#include "engine/math/Vector4.h"
#include "game/zavuzi/PhysicsUserData.h"

class BeatTemplate;
class b2Body;

class BeatInstance {
public:
    explicit BeatInstance(BeatTemplate* beatTemplate) : contactTag{kPhysicsBeat, this}, m_template(beatTemplate) {}
    BeatInstance(const BeatInstance&) = delete;
    BeatInstance& operator=(const BeatInstance&) = delete;

    BeatTemplate* GetTemplate() const { return m_template; }
    Vector4 GetPosition() const { return m_position; }
    void SetPosition(const Vector4& position) { m_position = position; }
    bool IsDone() const { return m_done; }
    void SetDone(bool done) { m_done = done; }

    PhysicsUserData contactTag;
    b2Body* body = nullptr;

private:
    BeatTemplate* m_template;
    Vector4 m_position;
    bool m_done = false;
};
