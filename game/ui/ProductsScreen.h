#pragma once
// The product commercials (id 1, "Menus/Products.qzmenu"), after the boot
// logo: one of ten commercials for the game world's made-up products, drawn
// anew at every load, with an intro jingle and, once the commercial is past
// frame 181, the product's own sound; then the splash. Space, Return and
// the pad's accept or start skip it. Main thread only.

#include <cstdint>

#include "game/sound/SoundId.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuAnimation;
class MenuResource;
class SoundBankResource;
class SoundCue;

constexpr int kProductCount = 10;
constexpr SoundId kProductIntroSound = 170;
// The product's sound waits until its animation is past this frame (about 3 s).
constexpr float kProductSoundFrame = 181.0f;

// One commercial: its animation in the menu file, the sound group loaded by
// name and the product's sound.
struct ProductEntry {
    const char* animation;
    const char* soundGroup;
    SoundId sound;
};
extern const ProductEntry kProducts[kProductCount];
constexpr char kProductIntroGroup[] = "ProdIntro";

class ProductsScreen : public MenuScreen {
public:
    ProductsScreen() : MenuScreen(kMenuProducts) {}
    ~ProductsScreen() override;

    void Init() override {}
    void Shutdown() override {}
    // Unless the menu is held: the menu file, the product drawn from the
    // game's random source, and the product's and the intro's sound groups.
    void Load() override;
    // The menu ready and both banks in.
    bool IsLoaded() override;
    // The menu, the product's animation once, the intro jingle, the prompts.
    void Start() override;
    // Stops the jingle or the product's sound at once.
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Space and Return skip to the splash but are left to others too (not handled).
    bool OnButtonDown(const InputEvent& event) override;
    // The pad's accept or start skips (handled); other buttons are not handled.
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    int GetProduct() const { return m_product; }
    Menu* GetMenu() const { return m_menu; }
    MenuAnimation* GetProductAnimation() const { return m_productAnimation; }
    bool IsProductSoundStarted() const { return m_productSoundStarted != 0; }
    SoundCue* GetCue() const { return m_cue; }

private:
    void Play(SoundId sound);
    void ShowPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    MenuAnimation* m_productAnimation = nullptr;
    int32_t m_productSoundStarted = 0;
    int32_t m_product = 0;
    SoundBankResource* m_productGroup = nullptr;
    SoundBankResource* m_introGroup = nullptr;
    SoundCue* m_cue = nullptr;  // a pool cue
    int32_t m_cueEvent = -1;    // what m_cue was asked to play
};
