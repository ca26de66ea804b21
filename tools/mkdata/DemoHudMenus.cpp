/*
 * Builds the in-level HUD's menus as data and writes them to the Menus folder. Each menu function
 * fills a Builder with a tree of panels, groups and texts that refer to their parent by index,
 * adds named animations that change the alpha of chosen widgets, and returns the finished def.
 * Positions are offsets from the parent's centre, with y growing downwards. Alternatives such as
 * an empty and a full key are often stacked on one spot under separate names, so that whoever
 * shows the menu can pick among them by name. WriteDemoHudMenus builds the whole set and then
 * writes it file by file.
 */
#include "tools/mkdata/DemoHudMenus.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

const uint32_t kWhite = Rgba(255, 255, 255, 255);

// A menu being built: widgets by name, animations of alpha clips.
class Builder {
public:
    // The root goes in first and so has index 0, which is why the menus pass 0 as the parent of
    // their top widgets and as the target when a whole menu fades. Adding another widget before it
    // would break those numbers.
    Builder(float width, float height) {
        def.materials.push_back(PlainMaterial());
        Add(kWidgetGroup, "root", -1, 0, 0, width, height);
    }

    // Returns the widget's index, which serves as the parent of later widgets and as the target of
    // animations. Indices stay valid while the vector grows; a reference into def.widgets does not
    // survive the next Add.
    int Add(int type, const char* name, int parent, float x, float y, float width, float height) {
        MenuWidgetDef widget;
        widget.type = type;
        widget.name = name;
        widget.parent = parent;
        widget.transform[0] = x;
        widget.transform[1] = y;
        widget.width = width;
        widget.height = height;
        def.widgets.push_back(widget);
        return static_cast<int>(def.widgets.size()) - 1;
    }
    int Group(const char* name, int parent, float x, float y, float width, float height) {
        return Add(kWidgetGroup, name, parent, x, y, width, height);
    }
    int Panel(const char* name, int parent, float x, float y, float width, float height, uint32_t color) {
        int index = Add(kWidgetImage, name, parent, x, y, width, height);
        // Giving the corners one colour makes the panel flat, with no gradient.
        for (uint32_t& corner : def.widgets[index].cornerColors) corner = color;
        return index;
    }
    int Text(const char* name, int parent, float x, float y, float width, const char* text, float pixels,
             uint32_t color = kWhite) {
        // The box is half as tall again as the letters: 36 pixel text gets a box 54 high.
        int index = Add(kWidgetText, name, parent, x, y, width, pixels * 1.5f);
        MenuWidgetDef& label = def.widgets[index];
        label.text = text;
        label.textPixels = pixels;
        for (uint32_t& c : label.textColors) c = color;
        label.alignment = 5;
        return index;
    }

    // An animation of the widgets' alphas, each through its keys (frame, value).
    void Alpha(const char* name, std::vector<std::pair<int, std::vector<AnimKeyDef>>> tracks) {
        // Each track becomes one curve, one clip and one binding. A track needs at least one key,
        // and its keys must be in ascending frame order, because the last one sets the length.
        MenuAnimationDef animation;
        animation.name = name;
        animation.hasData = true;
        for (auto& track : tracks) {
            AnimCurveDef curve;
            // Must be read before the keys are moved into the curve on the next line, which leaves
            // the track empty.
            curve.endFrame = track.second.back().frame;
            curve.keys = std::move(track.second);
            int index = static_cast<int>(animation.data.curves.size());
            animation.data.curves.push_back(curve);
            AnimClipDef clip;
            // Long names are cut to 24 characters before the track's number is added, so the
            // number that tells the clips apart is kept: "bonus" gives "bonus0".
            clip.name = std::string(name).substr(0, 24) + std::to_string(index);
            clip.type = 1;
            clip.curve = index;
            // The curve was copied into the data, not moved, so it can still be read here.
            clip.length = curve.endFrame;
            clip.framesPerSecond = 60;
            animation.data.clips.push_back(clip);
            // One index serves for both the curve and the clip, since each pass adds exactly one
            // of each.
            animation.bindings.push_back({index, track.first, kPropertyAlpha});
        }
        def.animations.push_back(std::move(animation));
    }
    // The root's alpha: in, held and out.
    void Fade(const char* name, int widget, int in, int hold, int out) {
        // A part with length 0 adds no key. (20, 0, 0) gives 0 at frame 0 and 1 at frame 20; (0,
        // 60, 0) gives 1 at both 0 and 60, a steady state that lasts 60 frames. Without a fade-in
        // the first key is already 1, so the widget doesn't start out invisible.
        std::vector<AnimKeyDef> keys = {{0, in > 0 ? 0.0f : 1.0f}};
        if (in > 0) keys.push_back({in, 1.0f});
        if (hold > 0) keys.push_back({in + hold, 1.0f});
        if (out > 0) keys.push_back({in + hold + out, 0.0f});
        Alpha(name, {{widget, keys}});
    }

    // Public so that the menu functions can adjust single widgets, such as their starting alpha,
    // and return the result.
    MenuFileDef def;

private:
    static constexpr int kPropertyAlpha = 3;
};

}  // namespace

MenuFileDef HudStartMenu() {
    Builder menu(1280, 720);
    int banner = menu.Panel("banner", 0, 0, -120, 720, 260, Rgba(20, 36, 110, 230));
    menu.Text("LevelNum", banner, 0, -90, 400, "", 36);
    menu.Text("LevelName", banner, 0, -40, 680, "", 40);
    int find = menu.Group("find", banner, -180, 40, 300, 60);
    menu.Text("findLabel", find, -60, 0, 120, "Find", 24);
    // The empty and the full key have the same place and size, so one covers the other exactly.
    menu.Panel("keyEmpty", find, 30, 0, 40, 40, Rgba(90, 90, 90, 255));
    menu.Panel("keyFull", find, 30, 0, 40, 40, Rgba(250, 210, 40, 255));
    menu.Panel("coinFull", find, 90, 0, 40, 40, Rgba(255, 190, 0, 255));
    // "Boss!" and "Key Palace" share this spot, as do the five character names below; shown
    // together they would overprint.
    menu.Text("boss", banner, 180, 40, 200, "Boss!", 28, Rgba(255, 80, 80, 255));
    menu.Text("keyPalace", banner, 180, 40, 240, "Key Palace", 28, Rgba(250, 210, 40, 255));
    int character = menu.Group("character", banner, 0, 100, 600, 40);
    menu.Text("characterLabel", character, -140, 0, 300, "New character:", 24);
    menu.Text("charNSR", banner, 160, 100, 240, "Nessara", 24);
    menu.Text("charDPL", banner, 160, 100, 240, "Deplo", 24);
    menu.Text("charGTF", banner, 160, 100, 240, "Gatfi", 24);
    menu.Text("charHX", banner, 160, 100, 240, "Hexa", 24);
    menu.Text("charClg", banner, 160, 100, 240, "Calig", 24);
    // Hangs on the root, not on the banner, so it keeps its own place on the screen. Its three
    // messages are stacked at its centre.
    int board = menu.Panel("leaderboard", 0, 420, 220, 320, 120, Rgba(16, 16, 40, 200));
    menu.Text("noOnline", board, 0, 0, 300, "Leaderboards offline", 20);
    menu.Text("online", board, 0, 0, 300, "Leaderboards", 20);
    menu.Text("offline", board, 0, 0, 300, "Not signed in", 20);
    menu.Fade("Intro", 0, 20, 0, 0);
    menu.Fade("Idle", 0, 0, 60, 0);
    menu.Alpha("Outro", {{0, {{0, 1.0f}, {20, 0.0f}}}});
    return menu.def;
}

MenuFileDef HudModeMenu() {
    Builder menu(1280, 720);
    // The five mode words lie on top of one another in this box and differ in text and colour.
    int box = menu.Panel("modeBox", 0, -520, -300, 200, 56, Rgba(30, 30, 30, 200));
    menu.Text("Hyper", box, 0, 0, 180, "Hyper", 28, Rgba(120, 200, 255, 255));
    menu.Text("Mega", box, 0, 0, 180, "Mega", 28, Rgba(120, 255, 160, 255));
    menu.Text("Super", box, 0, 0, 180, "Super", 28, Rgba(255, 240, 120, 255));
    menu.Text("Ultra", box, 0, 0, 180, "Ultra", 28, Rgba(255, 160, 80, 255));
    menu.Text("Extra", box, 0, 0, 180, "Extra", 28, Rgba(255, 90, 200, 255));
    // Starts at 0.3 rather than 0, so the box is still faintly visible on the animation's first
    // frame.
    menu.Alpha("Mode", {{box, {{0, 0.3f}, {15, 1.0f}}}});
    return menu.def;
}

MenuFileDef HudCollectMenu() {
    Builder menu(1280, 720);
    // Turns the panel's left and top edges, measured from the screen's corner, into an offset of
    // its centre from the screen's centre: 896 + 180 - 640 = 436 across and 24 + 48 - 360 = -288
    // down. The 640 and 360 are half of the root's size and must change with it.
    float centreX = kDemoScorePanelLeft + kDemoScorePanelWidth / 2 - 640;
    float centreY = kDemoScorePanelTop + kDemoScorePanelHeight / 2 - 360;
    int panel = menu.Panel("scorePanel", 0, centreX, centreY, kDemoScorePanelWidth, kDemoScorePanelHeight,
                           kDemoScorePanelColor);
    menu.Text("score1", panel, 0, -18, 340, "0", 32, Rgba(0, 0, 0, 255));
    menu.Text("score2", panel, 0, 22, 340, "0", 20, Rgba(80, 40, 0, 255));
    int gold = menu.Panel("goldPanel", 0, -460, 300, 320, 64, Rgba(30, 30, 30, 200));
    // The gold tag and the boss icon share the left end of the panel.
    menu.Panel("tagGold", gold, -130, 0, 40, 40, Rgba(255, 200, 0, 255));
    menu.Panel("bossIcon", gold, -130, 0, 40, 40, Rgba(220, 40, 40, 255));
    menu.Text("numGold", gold, -40, 0, 80, "0", 28);
    menu.Text("goldSlash", gold, 10, 0, 20, "/", 28);
    menu.Text("totalGold", gold, 60, 0, 80, "0", 28);
    menu.Panel("tagKey", gold, 100, -50, 40, 24, Rgba(200, 200, 200, 255));
    menu.Panel("keyEmpty", gold, 100, -50, 32, 32, Rgba(90, 90, 90, 255));
    menu.Panel("keyFull", gold, 100, -50, 32, 32, Rgba(250, 210, 40, 255));
    menu.Panel("tagCoin", gold, 140, -50, 40, 24, Rgba(200, 200, 200, 255));
    menu.Panel("coinEmpty", gold, 140, -50, 32, 32, Rgba(90, 90, 90, 255));
    menu.Panel("coinFull", gold, 140, -50, 32, 32, Rgba(255, 190, 0, 255));
    int bonus = menu.Group("bonusBox", 0, 0, -200, 600, 80);
    // Clear at rest, so the bonus words stay unseen until "bonus" plays: it fades them in by frame
    // 10, holds them to 50 and clears them at 60. The group's alpha covers the five words, not the
    // choice among them.
    menu.def.widgets[bonus].alpha = 0.0f;
    menu.Text("loopGood", bonus, 0, 0, 600, "Good Loop!", 48, Rgba(160, 255, 160, 255));
    menu.Text("loopGreat", bonus, 0, 0, 600, "Great Loop!", 48, Rgba(160, 220, 255, 255));
    menu.Text("loopAwesome", bonus, 0, 0, 600, "Awesome Loop!", 48, Rgba(255, 220, 120, 255));
    menu.Text("loopPerfect", bonus, 0, 0, 600, "Perfect Loop!", 48, Rgba(255, 140, 220, 255));
    menu.Text("dance", bonus, 0, 0, 600, "Dance Bonus!", 48, Rgba(255, 255, 120, 255));
    menu.Fade("Intro", 0, 15, 0, 0);
    menu.Fade("Idle", 0, 0, 60, 0);
    menu.Alpha("Outro", {{0, {{0, 1.0f}, {15, 0.0f}}}});
    menu.Alpha("bonus", {{bonus, {{0, 0.0f}, {10, 1.0f}, {50, 1.0f}, {60, 0.0f}}}});
    return menu.def;
}

MenuFileDef RetroHudMenu() {
    // Positions here are measured from the centre of an 854 x 480 root, so the edges lie at 427
    // and 240. The last life, at 360 and 20 wide, ends at 370.
    Builder menu(854, 480);
    menu.Text("score", 0, -320, -215, 180, "0", 24);
    menu.Text("numGold", 0, 0, -215, 120, "0", 24, Rgba(255, 200, 0, 255));
    menu.Panel("life1", 0, 300, -215, 20, 20, Rgba(255, 60, 60, 255));
    menu.Panel("life2", 0, 330, -215, 20, 20, Rgba(255, 60, 60, 255));
    menu.Panel("life3", 0, 360, -215, 20, 20, Rgba(255, 60, 60, 255));
    int result = menu.Group("result", 0, 0, -40, 500, 160);
    // Hidden through its alpha until "win" or "lose" raises it.
    menu.def.widgets[result].alpha = 0.0f;
    menu.Text("retroWin", result, 0, -40, 480, "You win!", 40, Rgba(120, 255, 120, 255));
    menu.Text("retroLose", result, 0, -40, 480, "Game over", 40, Rgba(255, 100, 100, 255));
    menu.Text("winsLabel", result, -60, 30, 200, "Wins:", 28);
    menu.Text("winCount", result, 60, 30, 100, "0", 28);
    int unlock = menu.Panel("unlockMG", 0, 0, 140, 560, 100, Rgba(40, 20, 80, 230));
    menu.def.widgets[unlock].alpha = 0.0f;
    menu.Text("unlockLabel", unlock, 0, -20, 540, "New character unlocked!", 28);
    menu.Text("buttonsDefault", unlock, 0, 25, 300, "Press Return", 20);
    menu.Text("buttonsController", unlock, 0, 25, 300, "Press A", 20);
    int pause = menu.Panel("pause", 0, 0, 0, 300, 160, Rgba(0, 0, 0, 200));
    // Sets the one bit and keeps the other flags.
    menu.def.widgets[pause].flags |= 1;  // hidden until the pause overlay shows it
    menu.Text("pauseTitle", pause, 0, -50, 280, "Paused", 32);
    menu.Text("resumeLabel", pause, 0, 0, 200, "Resume", 24);
    menu.Text("quitLabel", pause, 0, 40, 200, "Quit", 24);
    // The two markers sit at the heights of the Resume and Quit rows, 0 and 40; moving a row means
    // moving its marker too.
    menu.Panel("selectResume", pause, -110, 0, 16, 16, kWhite);
    menu.Panel("selectQuit", pause, -110, 40, 16, 16, kWhite);
    // "win" and "lose" end at 1 with no key back to 0, so the result is still fully visible on the
    // last frame. Their keys are the same, so they don't choose between the two texts.
    menu.Alpha("win", {{result, {{0, 0.0f}, {20, 1.0f}, {150, 1.0f}}}});
    menu.Alpha("lose", {{result, {{0, 0.0f}, {20, 1.0f}, {150, 1.0f}}}});
    menu.Alpha("unlockMGIntro", {{unlock, {{0, 0.0f}, {60, 1.0f}}}});
    // Starts and ends at 1 with a dip to 0.7 halfway, so it can repeat without a jump. The intro
    // ends at 1 and the outro starts there, so the three also join smoothly.
    menu.Alpha("unlockMGIdle", {{unlock, {{0, 1.0f}, {30, 0.7f}, {60, 1.0f}}}});
    menu.Alpha("unlockMGOutro", {{unlock, {{0, 1.0f}, {20, 0.0f}}}});
    menu.Alpha("pauseIntro", {{pause, {{0, 0.0f}, {12, 1.0f}}}});
    menu.Alpha("pauseOutro", {{pause, {{0, 1.0f}, {12, 0.0f}}}});
    return menu.def;
}

namespace {

// The shared form of the reward and costume popups: a panel that is clear at rest, with a fixed
// title and an empty body text under the given name, ready to be filled in.
MenuFileDef PopupMenu(const char* panelName, const char* bodyName, const char* title, float y, uint32_t color) {
    Builder menu(1280, 720);
    int panel = menu.Panel(panelName, 0, 0, y, 560, 110, color);
    menu.def.widgets[panel].alpha = 0.0f;
    menu.Text("title", panel, 0, -25, 540, title, 24);
    menu.Text(bodyName, panel, 0, 20, 540, "", 28);
    // At 60 frames a second this is a quarter second in, two seconds held and a quarter second
    // out.
    menu.Alpha("popup", {{panel, {{0, 0.0f}, {15, 1.0f}, {135, 1.0f}, {150, 0.0f}}}});
    return menu.def;
}

}  // namespace

MenuFileDef RewardPopupMenu() {
    return PopupMenu("rewardPanel", "rewardBody", "Reward unlocked!", 240, Rgba(20, 90, 40, 230));
}

// Sits 120 above the reward popup. Panels are 110 tall, so this one ends at 175 and the other
// begins at 185, and both can be on screen at once.
MenuFileDef CostumePopupMenu() {
    return PopupMenu("costumePanel", "costumeBody", "Costume found!", 120, Rgba(90, 30, 90, 230));
}

MenuFileDef HeadScoresMenu() {
    Builder menu(240, 48);
    const char* const names[] = {"world1", "world2", "world3", "world4", "world5"};
    // The five texts fill the same area. At 32 pixels their boxes are 48 high, exactly the root's
    // height.
    for (const char* name : names) menu.Text(name, 0, 0, 0, 240, "", 32, Rgba(255, 255, 160, 255));
    // Fades the root itself, so it works for whichever of the texts is showing.
    menu.Alpha("intro", {{0, {{0, 0.0f}, {8, 1.0f}, {45, 1.0f}, {60, 0.0f}}}});
    return menu.def;
}

MenuFileDef CheckpointMenu() {
    Builder menu(1280, 720);
    int panel = menu.Panel("checkpointPanel", 0, 0, -160, 480, 80, Rgba(20, 110, 120, 230));
    // Clear until "intro" plays, and clear again at its last frame, 90.
    menu.def.widgets[panel].alpha = 0.0f;
    menu.Text("checkpointTitle", panel, 0, 0, 460, "Checkpoint!", 36);
    menu.Alpha("intro", {{panel, {{0, 0.0f}, {10, 1.0f}, {80, 1.0f}, {90, 0.0f}}}});
    return menu.def;
}

MenuFileDef TargetBonusMenu() {
    Builder menu(1280, 720);
    int panel = menu.Panel("targetPanel", 0, 0, -60, 520, 120, Rgba(110, 20, 20, 230));
    menu.def.widgets[panel].alpha = 0.0f;
    // Widget name first, then the text it shows.
    const char* const rings[][2] = {{"ring1", "Outer ring!"}, {"ring2", "Ring 2!"},     {"ring3", "Ring 3!"},
                                    {"ring4", "Ring 4!"},     {"ring5", "Inner ring!"}, {"bullseye", "Bullseye!"}};
    // All six lie at the panel's centre, so one at a time is readable.
    for (const auto& ring : rings) menu.Text(ring[0], panel, 0, 0, 500, ring[1], 44);
    menu.Alpha("intro", {{panel, {{0, 0.0f}, {15, 1.0f}, {135, 1.0f}, {150, 0.0f}}}});
    return menu.def;
}

// The default and keyboard widgets get the same hint; the pad's differs in text and colour. The
// three share one spot below the prompt.
MenuFileDef TutorialPromptMenu(const char* text, const char* keyboardHint, const char* padHint) {
    Builder menu(420, 110);
    int panel = menu.Panel("promptPanel", 0, 0, 0, 420, 110, Rgba(10, 10, 10, 200));
    menu.Text("promptText", panel, 0, -22, 400, text, 28);
    menu.Text("buttonsDefault", panel, 0, 25, 400, keyboardHint, 22, Rgba(255, 220, 120, 255));
    menu.Text("buttonsKeyboard", panel, 0, 25, 400, keyboardHint, 22, Rgba(255, 220, 120, 255));
    menu.Text("buttonsController", panel, 0, 25, 400, padHint, 22, Rgba(120, 220, 255, 255));
    // Three seconds at 60 frames a second, with a quarter second of fading at either end.
    menu.Alpha("intro", {{0, {{0, 0.0f}, {15, 1.0f}, {165, 1.0f}, {180, 0.0f}}}});
    return menu.def;
}

bool WriteDemoHudMenus(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // All eleven menus are built before the first one is written.
    const std::pair<const char*, MenuFileDef> files[] = {
        {"HUDStart.qzmenu", HudStartMenu()},
        {"HUDMode.qzmenu", HudModeMenu()},
        {"HUDCollect.qzmenu", HudCollectMenu()},
        {"DRCRetroHUD.qzmenu", RetroHudMenu()},
        {"RewardPopup.qzmenu", RewardPopupMenu()},
        {"CostumePopup.qzmenu", CostumePopupMenu()},
        {"HeadScores.qzmenu", HeadScoresMenu()},
        {"Checkpoint.qzmenu", CheckpointMenu()},
        {"TargetBonus.qzmenu", TargetBonusMenu()},
        {"TutJump.qzmenu", TutorialPromptMenu("Jump!", "Press Space", "Press A")},
        {"TutCLoop.qzmenu", TutorialPromptMenu("Loop!", "Hold L", "Hold X")},
    };
    // Stops at the first file that fails; the ones before it stay on disk.
    for (const auto& file : files)
        if (!WriteMenuFile(dir + "/" + file.first, file.second, error)) return false;
    return true;
}
