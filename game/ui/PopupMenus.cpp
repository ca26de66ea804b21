// The popups' two menus: requested at start-up, built once their resources
// are in, updated each fixed step and drawn last in the 2D pass.

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/platform/FileRequest.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceManager.h"
#include "game/ui/AutosaveIndicator.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/PopupMenus_local.h"

namespace {

PopupMenus g_menus;

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

// Builds each menu whose resource is ready; never waits.
void BuildReadyMenus() {
    if (g_menus.popup == nullptr && IsReady(g_menus.errorResource)) {
        g_menus.popup = new Menu(g_menus.errorResource);
        OnErrorPopupMenuBuilt();
    }
    if (g_menus.autosave == nullptr && IsReady(g_menus.autosaveResource)) {
        g_menus.autosave = new Menu(g_menus.autosaveResource);
        OnAutosaveMenuBuilt();
    }
}

}  // namespace

PopupMenus& GetPopupMenus() { return g_menus; }

void LoadPopupMenus() {
    if (g_menus.errorResource == nullptr) g_menus.errorResource = MenuResource::Load("Menus/Error.qzmenu");
    if (g_menus.autosaveResource == nullptr) g_menus.autosaveResource = MenuResource::Load("Menus/AutoSaveLoad.qzmenu");
    // Only the file queue moves here, so no event is dispatched; what is not
    // ready once nothing loads is built later by UpdatePopups.
    while (!(IsReady(g_menus.errorResource) && IsReady(g_menus.autosaveResource)) && ResourceManager::IsLoading()) {
        WaitForFileRequestRead();
        UpdateFileRequests();
        ResourceManager::Update();
    }
    BuildReadyMenus();
}

void FreePopupMenus() {
    delete g_menus.autosave;
    g_menus.autosave = nullptr;
    delete g_menus.popup;
    g_menus.popup = nullptr;
    if (g_menus.autosaveResource != nullptr) g_menus.autosaveResource->Release();
    g_menus.autosaveResource = nullptr;
    if (g_menus.errorResource != nullptr) g_menus.errorResource->Release();
    g_menus.errorResource = nullptr;
}

void UpdatePopups(float dt) {
    BuildReadyMenus();
    UpdateErrorPopup(dt);
    UpdateAutosaveIndicator(dt);
}

void DrawPopups() {
    bool popup = g_menus.popup != nullptr && ErrorPopup::GetState() != kPopupHidden;
    bool autosave = g_menus.autosave != nullptr && AutosaveIndicator::GetState() != kAutosaveHidden;
    if (!popup && !autosave) return;
    RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, -1.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (popup) g_menus.popup->Draw();
    if (autosave) g_menus.autosave->Draw();
    scene.End();
}
