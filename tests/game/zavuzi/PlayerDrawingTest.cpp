// What a runner hands to its view: its models (the block model only in the
// listed move states while blocking), its state effect, the mode effects up to
// its level (at most the five that exist) and, with collision drawing on, its
// boxes in the listed colours; recorded by a stand-in scene.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneNode.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerDrawing.h"

namespace {

// One recorded DrawBody call. Of the transform only the height is kept, since the box's drop below
// the runner is what the test measures.
struct DrawnBody {
    const b2Body* body;
    float y;
    uint32_t fill;
    uint32_t outline;
};

// Keeps each call's pointer in call order, so a test can compare both identity and drawing order.
// Nothing is ever cleared, so each draw needs a new scene.
class RecordingScene : public PlayerRenderScene {
public:
    void AddModel(SceneNode* root) override { models.push_back(root); }
    void RenderEffect(EffectInstance* effect) override { effects.push_back(effect); }
    void DrawBody(const b2Body* body, const Transform& t, uint32_t fill, uint32_t outline) override {
        bodies.push_back(DrawnBody{body, t.position.y, fill, outline});
    }
    std::vector<SceneNode*> models;
    std::vector<EffectInstance*> effects;
    std::vector<DrawnBody> bodies;
};

class PlayerDrawing : public ::testing::Test {
protected:
    PlayerDrawing() : m_world(b2Vec2(0.0f, 0.0f)), m_main("main"), m_block("block") {
        b2BodyDef def;
        m_hitBody = m_world.CreateBody(&def);
        m_playerBody = m_world.CreateBody(&def);
        for (int i = 0; i < 5; ++i) m_modes[i] = &m_modeEffects[i];
        // Element 13 is the height of the world matrix. The collision test measures its boxes
        // against this 2.0.
        m_frame.world.m[13] = 2.0f;
        m_frame.animationId = 1;
        m_frame.moveState = 2;
        m_frame.mainModel = &m_main;
        m_frame.blockModel = &m_block;
        m_frame.stateEffect = &m_stateEffect;
        // The frame refers to the fixture's pointer array, so a slot set to null later is seen by
        // the next draw without assigning it again.
        m_frame.modeEffects = m_modes;
        m_frame.hitBody = m_hitBody;
        m_frame.playerBody = m_playerBody;
    }
    // The flag is global and would otherwise stay on for the next test, which expects no boxes at
    // first.
    void TearDown() override { Tuning::DebugCollisionDraw = false; }

    // Owns both bodies and frees them when it is destroyed, so the fixture never destroys them
    // itself.
    b2World m_world;
    SceneNode m_main;
    SceneNode m_block;
    b2Body* m_hitBody;
    b2Body* m_playerBody;
    EffectInstance m_stateEffect;
    EffectInstance m_modeEffects[5];
    EffectInstance* m_modes[5];
    PlayerDrawFrame m_frame;
};

TEST_F(PlayerDrawing, TheBlockModelShowsOnlyWhileBlockingInTheListedMoveStates) {
    const int listed[] = {2, 4, 5, 6, 7, 8, 10, 11, 14, 15, 16, 19, 20, 21, 24, 25, 28};
    for (int moveState = -1; moveState <= 30; ++moveState) {
        bool expected = false;
        // Every state above 23 counts too, so 26 is expected to show the block model although the
        // list lacks it, while 9, 22 and 23 are not.
        for (int id : listed) expected = expected || (id == moveState) || moveState > 23;
        EXPECT_EQ(ShowsBlockModel(kActStateBlocking, moveState), expected) << moveState;
        EXPECT_FALSE(ShowsBlockModel(kActStateKicking, moveState)) << moveState;
    }
    m_frame.actState = kActStateBlocking;
    RecordingScene scene;
    DrawPlayer(m_frame, scene);
    EXPECT_EQ(scene.models, (std::vector<SceneNode*>{&m_main, &m_block}));
    // 9 is not a listed state, so the main model is left alone although the act is still blocking.
    m_frame.moveState = 9;
    RecordingScene hanging;
    DrawPlayer(m_frame, hanging);
    EXPECT_EQ(hanging.models, (std::vector<SceneNode*>{&m_main}));
    m_frame.animationId = -1;
    RecordingScene unanimated;
    DrawPlayer(m_frame, unanimated);
    EXPECT_TRUE(unanimated.models.empty());
    EXPECT_EQ(unanimated.effects.size(), 1u) << "the state effect is drawn without an animation";
}

TEST_F(PlayerDrawing, ModeEffectsUpToTheLevelAndNeverPastTheFiveThatExist) {
    struct Case {
        bool boss;
        int modeLevel;
        int musicLevel;
        int shown;
    };
    // A boss run takes the music level, any other the mode level: {false, 3, 5} gives 3 and {true,
    // 5, 2} gives 2. The result is held between 0 and 5, so 40 gives 5 and -1 gives 0.
    const Case cases[] = {{false, 0, 5, 0}, {false, 3, 5, 3}, {false, 5, 0, 5}, {true, 5, 2, 2},
                          {true, 1, 5, 5},  {true, 1, 6, 5},  {true, 1, 40, 5}, {true, 3, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerModeEffectsShown(c.boss, c.modeLevel, c.musicLevel), c.shown)
            << c.boss << " " << c.modeLevel << " " << c.musicLevel;

    // A null slot is skipped but still counts towards the level: 4 covers slots 0 to 3, so three
    // mode effects are drawn and slot 4 does not move up. The state effect comes before them.
    m_modes[1] = nullptr;
    m_frame.modeEffectsShown = 4;
    RecordingScene scene;
    DrawPlayer(m_frame, scene);
    EXPECT_EQ(scene.effects,
              (std::vector<EffectInstance*>{&m_stateEffect, &m_modeEffects[0], &m_modeEffects[2], &m_modeEffects[3]}));
}

TEST_F(PlayerDrawing, CollisionBoxesInTheColourOfTheStateBelowTheRunner) {
    RecordingScene off;
    DrawPlayer(m_frame, off);
    EXPECT_TRUE(off.bodies.empty()) << "nothing without the collision drawing";

    Tuning::DebugCollisionDraw = true;
    struct Case {
        int actState;
        uint8_t loopNow;
        uint8_t loopPrevious;
        uint32_t fill;
    };
    // The act is decided before the loop types: blocking with loop type 1 keeps the block colour,
    // and a slide-kick with 2 keeps the kick colour. For the other acts one non-zero loop type,
    // present or previous, is enough for the loop colour; grey needs both at zero.
    const Case cases[] = {
        {kActStateBlocking, 1, 0, PackPlayerColor(0, 0, 128, 255)},
        {kActStateKicking, 0, 0, PackPlayerColor(128, 0, 0, 255)},
        {kActStateSlideKicking, 2, 0, PackPlayerColor(128, 0, 0, 255)},
        {kActStateIdle, 1, 0, PackPlayerColor(255, 0, 255, 225)},
        {kActStateSliding, 0, 2, PackPlayerColor(255, 0, 255, 225)},
        {kActStateIdle, 0, 0, PackPlayerColor(64, 64, 64, 255)},
    };
    for (const Case& c : cases) {
        m_frame.actState = c.actState;
        m_frame.loopTypeNow = c.loopNow;
        m_frame.loopTypePrevious = c.loopPrevious;
        RecordingScene scene;
        DrawPlayer(m_frame, scene);
        ASSERT_EQ(scene.bodies.size(), 1u) << "an inactive player body is not drawn";
        EXPECT_EQ(scene.bodies[0].body, m_hitBody);
        EXPECT_EQ(scene.bodies[0].fill, c.fill) << c.actState << " " << int(c.loopNow) << int(c.loopPrevious);
        EXPECT_EQ(scene.bodies[0].outline, PackPlayerColor(0, 0, 0, 255));
        // The runner's height of 2.0 less a drop of 0.1.
        EXPECT_FLOAT_EQ(scene.bodies[0].y, 1.9f);
    }
    // The frame still holds the last case's idle act, so the flag alone adds the second box, which
    // follows the hit box.
    m_frame.playerBodyActive = true;
    RecordingScene both;
    DrawPlayer(m_frame, both);
    ASSERT_EQ(both.bodies.size(), 2u);
    EXPECT_EQ(both.bodies[1].body, m_playerBody);
    EXPECT_EQ(both.bodies[1].fill, PackPlayerColor(196, 128, 64, 255));
    // 196 is 0xC4, 128 is 0x80 and 64 is 0x40, so green, blue and alpha follow red in rising
    // bytes.
    EXPECT_EQ(PackPlayerColor(196, 128, 64, 255), 0xFF4080C4u) << "red in the lowest byte";

    // The player body is still active here, yet it is not drawn either: the hit body decides for
    // both boxes.
    m_frame.hitBody = nullptr;
    RecordingScene noHitBox;
    DrawPlayer(m_frame, noHitBox);
    EXPECT_TRUE(noHitBox.bodies.empty()) << "no current hit box: no boxes at all";
}

}  // namespace
