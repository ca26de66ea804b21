/*
 * Turns what the rider's states decide into an animated body in the world. The states write
 * localPosition, rotation and the set; Update steps them, advances the animator and places the
 * body relative to the boss's current position. The three ways to restart differ in whether the
 * intro is installed anew and whether the place is cleared, but all end on the same start set.
 */
#include "game/bosses/CyberBossRider.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/CyberBossRiderStates.h"

namespace {
const char kRiderFile[] = "Models/Characters/BossPipesGrubbleWick.charanim";
}

CyberBossRider::CyberBossRider(CyberBoss* owner_)
    : owner(owner_), m_animator(GetBossServices().CreateBodyAnimator()), m_services(&GetBossServices()) {}

void CyberBossRider::RequestFile() {
    // Giving back the old reference first keeps a repeated request from holding two.
    m_services->ReleaseResource(m_file);
    m_file = m_services->LoadResource(kRiderFile);
}

CyberBossRider::~CyberBossRider() {
    m_services->ReleaseResource(m_file);
    m_services->DestroyBodyAnimator(m_animator);
}

void CyberBossRider::PlaySet(int32_t set) {
    GetBossServices().PlayBodySet(kBody, m_animator, set);
    animSet = set;
}

void CyberBossRider::SelectSet(int32_t set) {
    // Lets states that share a set, such as ids 1 to 3 on 407, follow one another without starting
    // it again.
    if (set != animSet) PlaySet(set);
}

int32_t CyberBossRider::SetFor(int id) {
    static const int32_t kSets[] = {409, 407, 407, 407, 408, 410, 411, 412};  // ids 0 to 7
    return id >= 0 && id <= 7 ? kSets[id] : 408;
}

void CyberBossRider::Setup() {
    GetBossServices().LoadBody(kBody, m_animator, m_file);
    localPosition = Vector4();
    rotation = Quaternion();
    hit = false;
    defeated = false;
    m_machine.Start(new CyberBossRiderIntroState(this));
    // The drop-in's set until the first fly-by shows its own.
    PlaySet(kStartSet);
}

void CyberBossRider::Reset() {
    hit = false;
    defeated = false;
    // This also ends a flight in progress: the path state goes back to seated once the index is
    // negative.
    pathIndex = -1;
    PlaySet(kStartSet);
}

void CyberBossRider::FullReset() {
    hit = false;
    defeated = false;
    pathIndex = -1;
    localPosition = Vector4();
    rotation = Quaternion();
    m_machine.Stop();
    m_machine.Start(new CyberBossRiderIntroState(this));
    PlaySet(kStartSet);
}

void CyberBossRider::Abort() { m_machine.Stop(); }

Vector4 CyberBossRider::GetWorldPosition() const {
    const Vector4& p = owner->position;
    return Vector4(p.x + localPosition.x, p.y + localPosition.y, p.z + localPosition.z, 0.0f);
}

void CyberBossRider::Update(float dt) {
    // The states go first so that the matrix below uses the place they set in this same step.
    m_machine.Step(dt);
    BossServices& services = GetBossServices();
    services.AdvanceBody(kBody, m_animator, dt);
    Matrix4 world;
    Transform(GetWorldPosition(), rotation).ToMatrix(world);
    services.PlaceBody(kBody, m_animator, world);
}

void CyberBossRider::Render(SceneNode* node) { GetBossServices().RenderBody(kBody, m_animator, node); }
