#include "PhysicsTestKit.h"

#include <box2d/box2d.h>

#include "game/beats/BeatInstanceKinds.h"
#include "game/levels/ProbeTrace.h"
#include "game/tuning/TuningValues.h"

ScriptedPlayer::ScriptedPlayer(int playerIndex) : index(playerIndex) {
    // The cast fixes the stored address as that of the PhysicsPlayer base, the type to read back
    // from an untyped pointer.
    bodyData = PhysicsUserData{kPhysicsPlayerBody, static_cast<PhysicsPlayer*>(this)};
    hitBoxData.base = PhysicsUserData{kPhysicsPlayerHitBox, static_cast<PhysicsPlayer*>(this)};
    hitBoxData.playerIndex = playerIndex;
}

void ScriptedPlayer::GetAnimBounds(float out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = animBounds[i];
}

void ScriptedPlayer::SetHit(bool value) {
    // Repeated hits while already hit count once: true, true, false, true gives 2.
    if (value && !hit) ++hitsTaken;
    hit = value;
}

void ScriptedPlayer::SetRailContact(void* rail) {
    railContact = true;
    railObject = rail;
}

void ScriptedPlayer::SetBounce(int type, BeatFace* instance) {
    bounceType = type;
    bounceInstance = instance;
}

void ScriptedPlayer::SetFan(float height, int type, BeatFace* instance) {
    fanHeight = height;
    fanType = type;
    fanInstance = instance;
}

void ScriptedPlayer::CreateBodies(PhysicsWorld* physics) {
    // The runner's kick and block box: 0.25 by 1.25, its centre 0.625 ahead and 1 up.
    body = physics->CreateInactiveBox(index, position, PhysicsRect{0.25f, 0.375f, 0.5f, 1.625f}, b2Vec2(0.625f, 1.0f),
                                      &bodyData);
    const float* b = animBounds;
    // The centre is the middle of the bounds: -0.25, 0, 0.25, 1 gives (0, 0.5).
    hitBox = physics->CreateInactiveBox(index, position, PhysicsRect{b[0], b[1], b[2], b[3]},
                                        b2Vec2((b[0] + b[2]) / 2.0f, (b[1] + b[3]) / 2.0f), &hitBoxData.base);
    // CreateInactiveBox returns disabled bodies, which touch nothing until enabled.
    body->SetEnabled(true);
    hitBox->SetEnabled(true);
}

void ScriptedPlayer::PlaceBodies() {
    if (body != nullptr) body->SetTransform(position, 0.0f);
    if (hitBox != nullptr) hitBox->SetTransform(position, 0.0f);
}

// Hit, hitsTaken and the bonk flags are left alone, so they add up over a whole run.
void ScriptedPlayer::BeginStep() {
    railContact = false;
    railObject = nullptr;
    grounded = false;
    bounceType = 0;
    bounceInstance = nullptr;
    fanHeight = -1.0f;
    fanType = 0;
    fanInstance = nullptr;
}

namespace {

BeatTemplateArgs NotingArgs() {
    BeatTemplateArgs args;
    args.name = "noting";
    args.bounds[0] = -0.5f;
    args.bounds[2] = 1.0f;
    args.bounds[3] = 1.0f;
    return args;
}

BeatSpawnRequest Placement(BeatTemplate* beatTemplate, float x, float y) {
    BeatSpawnRequest request;
    request.beatTemplate = beatTemplate;
    request.x = x;
    request.y = y;
    return request;
}

}  // namespace

NotingTemplate::NotingTemplate(int type) : BeatTemplate(NotingArgs()), m_type(type) {}

BeatInstance* NotingTemplate::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

void NotingTemplate::Note(const char* operation, BeatInstance* instance, int player) {
    calls.push_back(std::string(operation) + " " + std::to_string(player));
    callInstances.push_back(instance);
    // Setting done inside the hook lets a test see the dispatch stop: done on Kick leaves "Kick 0"
    // without a following "Contact 0".
    if (doneOn == operation) instance->SetDone(true);
}

std::vector<NotingTemplate*> BeatSet::Templates() const {
    std::vector<NotingTemplate*> templates;
    for (const auto& t : m_templates) templates.push_back(t.get());
    return templates;
}

// One template serves all beats of a type, so they share one call list; callInstances tells them
// apart. Pointers handed out stay valid as the vector grows, because it holds unique_ptrs.
NotingTemplate* BeatSet::Template(int type) {
    for (auto& t : m_templates)
        if (t->GetType() == type) return t.get();
    m_templates.push_back(std::make_unique<NotingTemplate>(type));
    return m_templates.back().get();
}

BeatInstance* BeatSet::AddWithoutBody(int type, float x, float y) {
    NotingTemplate* beatTemplate = Template(type);
    m_instances.emplace_back(beatTemplate->CreateInstance(0, Placement(beatTemplate, x, y)));
    return m_instances.back().get();
}

BeatInstance* BeatSet::Add(int type, int layer, float x, float y) {
    NotingTemplate* beatTemplate = Template(type);
    m_instances.emplace_back(beatTemplate->Spawn(layer, Placement(beatTemplate, x, y)));
    return m_instances.back().get();
}

PathSpline MakeSpline(const std::vector<b2Vec2>& points) {
    PathSpline spline;
    for (const b2Vec2& p : points) spline.points.Append(Vector4(p.x, p.y, 0.0f, 0.0f));
    spline.tangents.SetNum(spline.points.Num());
    if (points.size() == 2) {
        b2Vec2 chord = points[1] - points[0];
        // Both ends get the full chord: (0, 2) to (6, 2) gives the tangent (6, 0) twice.
        for (int i = 0; i < 2; ++i) spline.tangents[i] = Vector4(chord.x, chord.y, 0.0f, 0.0f);
    } else {
        spline.ComputeTangents();
    }
    return spline;
}

void PhysicsTest::SetUp() {
    DestroyProbeTrace();
    m_physics = CreatePhysicsWorld();
}

void PhysicsTest::TearDown() {
    // Works on the global world, so a test may replace or destroy its world midway.
    DestroyPhysicsWorld();
    DestroyProbeTrace();
}
