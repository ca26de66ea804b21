/*
 * Plays one randomly drawn commercial and moves on to the splash when its animations stop or the
 * player skips. Load picks the product, and that one index then selects the sound group, the
 * animation and the sound, so the three always match. Start builds the menu from the loaded file,
 * Update watches the animation's time to start the second sound, and Stop drops the menu and cue
 * before Unload gives back the resources.
 */
#include "game/ui/ProductsScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderScene.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr char kProductsMenu[] = "Menus/Products.qzmenu";

// A null resource counts as not ready, so IsLoaded and Start may ask before Load has run.
bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

}  // namespace

const ProductEntry kProducts[kProductCount] = {
    {"bacon", "ProdBacon", 171},   {"brine", "ProdBrine", 172},   {"burger", "ProdBurger", 173},
    {"sorrel", "ProdSorrel", 174}, {"grinds", "ProdGrinds", 175}, {"grit", "ProdGrit", 176},
    {"tolbek", "ProdTolbek", 177}, {"wumble", "ProdWumble", 178}, {"kravnit", "ProdKravnit", 179},
    {"turtle", "ProdTurtle", 180},
};

ProductsScreen::~ProductsScreen() { delete m_menu; }

void ProductsScreen::Load() {
    // Also runs at start-up before the stack exists; a second call takes nothing again.
    if (m_menuResource != nullptr) return;
    m_menuResource = MenuResource::Load(kProductsMenu);
    // Index 2, for example, gives the "burger" animation, the "ProdBurger" group and sound 173.
    // The draw stands until Unload clears the menu resource and Load runs again.
    m_product = GameRand() % kProductCount;
    m_productGroup = LoadSoundGroupByName(kProducts[m_product].soundGroup);
    m_introGroup = LoadSoundGroupByName(kProductIntroGroup);
}

bool ProductsScreen::IsLoaded() {
    return IsReady(m_menuResource) && IsSoundBankLoaded(m_productGroup) && IsSoundBankLoaded(m_introGroup);
}

void ProductsScreen::Start() {
    delete m_menu;
    // Without a ready menu file there is no menu, and the first Update then goes straight to the
    // splash instead of waiting for an animation.
    m_menu = IsReady(m_menuResource) ? new Menu(m_menuResource) : nullptr;
    m_productAnimation = m_menu != nullptr ? m_menu->FindAnimation(kProducts[m_product].animation) : nullptr;
    if (m_productAnimation != nullptr) m_menu->PlayAnimationOnce(m_productAnimation);
    Play(kProductIntroSound);
    m_productSoundStarted = 0;
    ShowPrompts(IsKeyboardInputActive());
}

void ProductsScreen::Play(SoundId sound) {
    SoundManager* manager = SoundManager::Instance();
    // The event is kept beside the cue so that Stop can tell whether the cue still plays what was
    // asked here.
    m_cueEvent = SoundIdToEvent(sound);
    m_cue = manager != nullptr ? manager->PlaySound(m_cueEvent, 1.0f) : nullptr;
}

void ProductsScreen::Stop() {
    // A pool cue that has finished may already sound for someone else.
    if (m_cue != nullptr && m_cue->GetEventId() == m_cueEvent) m_cue->FadeOut(0.0f);
    m_cue = nullptr;
    delete m_menu;
    m_menu = nullptr;
    // The animation was found in the menu just deleted, so its pointer goes too.
    m_productAnimation = nullptr;
}

void ProductsScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
    ReleaseSoundBank(m_productGroup);
    ReleaseSoundBank(m_introGroup);
    m_productGroup = nullptr;
    m_introGroup = nullptr;
}

void ProductsScreen::Update(float dt) {
    UpdateSoundInStep(dt);
    if (m_menu != nullptr) m_menu->Update(dt);
    // The menu has already advanced this frame, so the time is current. The flag makes the sound
    // start once per Start, and a time of exactly 181 still waits.
    if (m_productSoundStarted == 0 && m_productAnimation != nullptr && m_productAnimation->time > kProductSoundFrame) {
        m_productSoundStarted = 1;
        Play(kProducts[m_product].sound);
    }
    if (m_menu == nullptr || m_menu->AreAnimationsStopped()) SwitchToScreen(kMenuSplash);
}

void ProductsScreen::RenderOverlay(bool) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (m_menu != nullptr) m_menu->Draw();
    scene.End();
}

bool ProductsScreen::OnButtonDown(const InputEvent& event) {
    if (IsKeyMenuAccept(event)) SwitchToScreen(kMenuSplash);
    return false;
}

bool ProductsScreen::OnPadButtonDown(const InputEvent& event) {
    if (!IsPadMenuAccept(event) && !IsPadMenuStart(event)) return false;
    SwitchToScreen(kMenuSplash);
    return true;
}

void ProductsScreen::OnInputModeChanged(bool keyboard) { ShowPrompts(keyboard); }

void ProductsScreen::ShowPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
