/*
 * Shows a level's tutorial menu when its beat goes idle and steers it on the screen while the beat
 * is drawn. OnIdle takes the menu's name and the follow flag from the instance's params but keeps
 * the menu and flag in the template, so instances of one template share whichever was shown last.
 * RenderInstance then puts that menu over the beat's projected point or moves it off the top of
 * the layout. Touching the beat changes nothing.
 */
#include "game/beats/TutorialPromptBeat.h"

#include <cmath>

#include "engine/core/Str.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/levels/CurrentWorld.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr int kMenuPathSize = 64;
constexpr float kLayoutWidth = 1280.0f;
constexpr float kLayoutHeight = 720.0f;
// A prompt that does not follow moves away only while the runner is this far above or below it.
constexpr float kAwayHeight = 10.0f;
constexpr int kDriftWorld = 0;
constexpr int kDriftLevel = 16;
constexpr float kDriftSpeed = -4.27f;

// The live menu resource of path, or null: a name whose file is not listed
// finds none (the level names only menus it has loaded).
Resource* FindLoadedMenu(const char* path) {
    ResourceType* type = ResourceManager::FindTypeForName(path);
    Path resolved;
    // The resolved path is not used further; the call is made for its answer, and the lookup below
    // goes by the name itself.
    if (type == nullptr || !type->ResolvePath(resolved, path)) return nullptr;
    return ResourceManager::GetResource(ResourceManager::FindId(path));
}

// The point in the 1280 x 720 layout where the camera shows position; false
// for a point before the near distance or without a camera.
bool ProjectToLayout(const GameCamera* camera, const Vector4& position, float out[2]) {
    if (camera == nullptr) return false;
    Matrix4 world;
    camera->GetViewMatrix(world);
    Projection projection;
    camera->GetProjection(projection);
    // The matrix is the camera's placement in the world, so its inverse is applied by hand:
    // subtract the camera's place, then take the dot product with each axis. This holds only while
    // the axes are of unit length and at right angles.
    const float* m = world.m;
    float dx = position.x - m[12];
    float dy = position.y - m[13];
    float dz = position.z - m[14];
    Vector4 v(dx * m[0] + dy * m[1] + dz * m[2], dx * m[4] + dy * m[5] + dz * m[6], dx * m[8] + dy * m[9] + dz * m[10],
              1.0f);
    // On false, out is left untouched, so the caller's starting values stand.
    if (projection.zNear > v.z) return false;
    Vector4 p;
    projection.matrix.ProjectPoint(p, v);
    // Projected x and y from -1 to 1 map onto the layout, with y turned over because the layout
    // counts downwards: (0.5, 0.5) becomes (960, 180).
    out[0] = (1.0f + p.x) / 2.0f * kLayoutWidth;
    out[1] = (1.0f - p.y) / 2.0f * kLayoutHeight;
    return true;
}

}  // namespace

// Gives up the reference to the menu that OnIdle took.
LevelMenuTemplate::~LevelMenuTemplate() { ReplaceReference(m_menu, static_cast<Resource*>(nullptr)); }

void LevelMenuTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void LevelMenuTemplate::OnIdle(BeatInstance* instance, int) {
    const BeatParams& params = instance->GetParams();
    char name[kBeatParamsMenuNameSize];
    for (int i = 0; i < kBeatParamsMenuNameSize; ++i)
        name[i] = static_cast<char>(params.GetByte(kBeatParamsMenuNameAt + i));
    // A name that fills all its bytes loses the last one and is still terminated.
    name[kBeatParamsMenuNameSize - 1] = '\0';
    // An empty name ends the whole idle, the drift at the end included.
    if (name[0] == '\0') return;
    uint8_t follow = params.GetByte(kBeatParamsFollowByteAt);
    char path[kMenuPathSize];
    StrFormat(path, kMenuPathSize, "Menus/%s.qzmenu", name);
    if (Resource* menu = FindLoadedMenu(path)) {
        // The reference is taken before the menu is shown. When no menu is found, the one from
        // before stays in place with its own follow flag.
        ReplaceReference(m_menu, menu);
        m_follow = follow;
        GetPlayUi().ShowTutorialPrompt(menu);
    }
    // Uses the flag just read, not m_follow, so the beat drifts even when its menu was not found.
    // StepBeatMotion then carries it along, and a following prompt goes with it.
    if (follow != 0 && GetCurrentWorldIndex() == kDriftWorld && GetCurrentLevelIndex() == kDriftLevel)
        instance->SetVelocity(Vector4(kDriftSpeed, 0.0f, 0.0f, 0.0f));
}

void LevelMenuTemplate::RenderInstance(BeatInstance* instance, BeatRenderQueue*) {
    if (m_menu == nullptr) return;
    float screen[2] = {0.0f, 0.0f};
    bool inFront = ProjectToLayout(GetPlayerCamera(instance->GetPlayerIndex()), instance->GetPosition3(), screen);
    // A following prompt whose point lies before the near distance falls through to the height
    // test, with screen still at 0, 0.
    if (m_follow != 0 && inFront) {
        GetPlayUi().SetTutorialPromptPosition(m_menu, screen[0], screen[1]);
        return;
    }
    // The height is measured from the first active player, though the projection above used the
    // camera of the instance's own player.
    const PhysicsPlayer* player = GetPlayer(GetFirstActivePlayer());
    // A y of -720 puts the prompt one full layout height above the top edge. Within 10 units of
    // height nothing is set, and the prompt stays where it was.
    if (player != nullptr && std::fabs(player->GetPosition2D().y - instance->GetPosition().y) > kAwayHeight)
        GetPlayUi().SetTutorialPromptPosition(m_menu, screen[0], -kLayoutHeight);
}

void LevelMenuTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void LevelMenuTemplate::OnHit(BeatInstance* instance, int playerIndex) { OnContact(instance, playerIndex); }

// Empty, so a touch neither marks the beat done nor takes the prompt away.
void LevelMenuTemplate::OnSuccess(BeatInstance*, int) {}
