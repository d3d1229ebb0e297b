/*
 * Checks which sounds and visual effects the board produces, where they appear and how long they
 * last. Sounds are read from a list that is cleared by reading it, and effects are recognised by
 * the names of the objects they add to the active scene. The store, the templates and the pooling
 * switch are set before or during the build, ahead of startPlay.
 */
#include <string>
#include <vector>

#include "BoardScene.h"
#include "presentation/VynComboPopUp.h"
#include "engine/Pool.h"
#include "engine/SettingsStore.h"

namespace boardtest {
namespace {

TEST_F(BoardTest, AnEffectSoundsAtMostOncePerTenthOfASecond) {
    level.build();
    level.startPlay();
    level.sounds();
    level.audio->matchSoundFx.play();
    level.audio->matchSoundFx.play();
    level.audio->bombSoundFx.play();  // another effect overlaps freely
    EXPECT_EQ(level.sounds(), (std::vector<std::string>{"matchSoundFx", "bombSoundFx"}));
    level.backend.advance(0.05);
    // 0.05 seconds after the first sound is too soon. The next try comes 0.15 seconds after it and
    // is heard again.
    level.audio->matchSoundFx.play();
    EXPECT_TRUE(level.sounds().empty());
    level.backend.advance(0.1);
    level.audio->matchSoundFx.play();
    EXPECT_EQ(level.sounds(), (std::vector<std::string>{"matchSoundFx"}));
}

TEST_F(BoardTest, EffectsSwitchedOffInTheStoreStaySilent) {
    // Written before the level is built, so the switch is already in place when the audio starts
    // up.
    level.engine.settings().setInt("Music", 1);  // the effects switch, under its swapped key
    level.build();
    level.startPlay();
    EXPECT_FALSE(level.audio->enableSoundFX);
    level.audio->matchSoundFx.play();
    EXPECT_TRUE(level.sounds().empty());
}

TEST_F(BoardTest, EachEffectTypePlacesItsTemplates) {
    struct Case {
        const char* name;
        VynanimType type;
        int x, y;
        std::function<void(VynDefaultAnimations&)> templates;
        std::vector<std::string> placed;  // template ids, in the order placed
    };
    // The cross needs both of its templates: with the horizontal one missing, nothing is placed,
    // not even the vertical part. The wide cross places two such pairs.
    const Case cases[] = {
        {"destroy", VynanimType::GLOBALDESTROY, 1, 1, [](VynDefaultAnimations&) {}, {"effect"}},
        {"bomb shows the star", VynanimType::BOMB, 1, 1, [](VynDefaultAnimations& a) { a.starAnim = "skin0"; }, {"skin0"}},
        {"cross", VynanimType::ARROWVH, 1, 1,
         [](VynDefaultAnimations& a) {
             a.verticalAnim = "skin0";
             a.horizontalAnim = "skin1";
         },
         {"skin0", "skin1"}},
        {"cross without its horizontal part", VynanimType::ARROWVH, 1, 1,
         [](VynDefaultAnimations& a) { a.verticalAnim = "skin0"; }, {}},
        {"wide cross at a corner", VynanimType::ARROWTX, 0, 0,
         [](VynDefaultAnimations& a) {
             a.verticalAnim = "skin0";
             a.horizontalAnim = "skin1";
         },
         {"skin0", "skin1", "skin0", "skin1"}},
        {"a cell outside the board", VynanimType::GLOBALDESTROY, 9, 9, [](VynDefaultAnimations&) {}, {}},
    };
    for (const Case& c : cases) {
        BoardScene level;
        level.build([&](BoardScene& l) { c.templates(*l.anims); });
        level.startPlay();
        // New objects are added at the end of the scene's list, so everything from this index on
        // was placed by doAnim, in order.
        const size_t before = level.engine.activeScene().objects().size();
        level.anims->doAnim(c.type, c.x, c.y);
        std::vector<std::string> placed;
        const auto& objects = level.engine.activeScene().objects();
        for (size_t i = before; i < objects.size(); ++i) placed.push_back(objects[i]->name());
        EXPECT_EQ(placed, c.placed) << c.name;
        // An effect counts once however many templates it places, so the wide cross with four
        // objects is still one, and an effect that places nothing is not listed.
        EXPECT_EQ(level.anims->shown().size(), c.placed.empty() ? 0u : 1u) << c.name;
    }
}

TEST_F(BoardTest, TheNoMoreMovesBannerIgnoresTheCell) {
    level.build([](BoardScene& l) { l.anims->noMoreMoves = "skin0"; });
    level.startPlay();
    level.anims->doAnim(VynanimType::NOMOREMOVES, 0, 0);
    level.anims->doAnim(VynanimType::NOMOREMOVES, 5, 7);
    std::vector<engine::Vec3> at;
    for (auto& o : level.engine.activeScene().objects())
        if (o->name() == "skin0") at.push_back(o->transform().position());
    // Has to stop the test on failure, because the next line reads both entries.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], at[1]);
}

TEST_F(BoardTest, EffectCopiesGoAwayAfterTheirLifetime) {
    for (bool pooling : {false, true}) {
        BoardScene level;
        level.build([&](BoardScene& l) { l.gm->usingSpawnery = pooling; });
        level.startPlay();
        level.anims->doAnim(VynanimType::GLOBALDESTROY, 1, 1);
        EXPECT_EQ(level.visuals("effect"), 1) << pooling;
        // Longer than the lifetime of the copy, with or without pooling.
        level.backend.advance(0.6);
        EXPECT_EQ(level.visuals("effect"), 0) << pooling;
        // With pooling the copy waits in its pool for the next effect.
        EXPECT_EQ(level.engine.activeScene().pools().get("Particles").idleCount(), pooling ? 1u : 0u);
        // The second effect has to take the waiting copy, so the idle count goes from one back to
        // zero instead of a further copy being made.
        level.anims->doAnim(VynanimType::GLOBALDESTROY, 2, 2);
        EXPECT_EQ(level.visuals("effect"), 1) << pooling;
        EXPECT_EQ(level.engine.activeScene().pools().get("Particles").idleCount(), 0u);
    }
}

TEST_F(BoardTest, OnlyTheLatestComboShowsFromTheStartOfItsAnimation) {
    engine::GameObject* popUp = nullptr;
    level.build([&](BoardScene& l) {
        popUp = l.engine.activeScene().createObject("Combo");
        popUp->addComponent<engine::TextRenderer>();
        popUp->addComponent<VynComboPopUp>();
        l.vm->comboTxtObject = popUp;
    });
    level.startPlay();
    ASSERT_EQ(level.gm->comboScript, popUp->getComponent<VynComboPopUp>());
    level.gm->increaseCombo();
    level.backend.advance(0.3);
    // The first pop-up has been running for 0.3 seconds when the combo goes up twice more within
    // one frame. The text must skip to x3, and a scale of zero shows that the animation began
    // again instead of carrying on.
    level.gm->increaseCombo();
    level.gm->increaseCombo();
    EXPECT_EQ(popUp->getComponent<engine::TextRenderer>()->text, "Combo\nx3");
    EXPECT_EQ(popUp->transform().localScale(), (engine::Vec3{0, 0, 0}));
    level.backend.advance(0.6);
    EXPECT_GT(popUp->transform().localScale().x, 0);
    // 2.1 seconds after the last increase the pop-up has shrunk to nothing again.
    level.backend.advance(1.5);
    EXPECT_EQ(popUp->transform().localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(level.gm->maxCombo, 3);
}

}  // namespace
}  // namespace boardtest
