/*
 * Checks the pop-ups of a level scene driven headless: the score label of a cell, the combo text,
 * the no-more-moves banner and the buttons that load a scene. A test builds its own LevelFixture
 * and calls load() first, since gm() and scene() need a running level. It then triggers one
 * pop-up, advances simulated time and reads label text and local scale, with the moments chosen
 * just before or after a phase ends.
 */
#include <cmath>

#include "LevelFixture.h"
#include "board/VynBoard.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "presentation/VynComboPopUp.h"
#include "presentation/VynHUDPopUp.h"
#include "presentation/VynLoadThisLevel.h"
#include "presentation/VynNoMoreMoves.h"

namespace presentationtest {
namespace {

TEST(PopUps, SixDigitsOfAScorePopUpSpanOneCell) {
    LevelFixture level;
    level.load();
    VynHUDPopUp* hud = level.gm().iBoard(1, 1)->scoreHUD;
    ASSERT_NE(hud, nullptr);
    // Written straight to the label, because display() would put a plus sign in front and widen
    // the text.
    hud->myLabel->text = "123456";
    // A pop-up rests at hideSize, so it has to be brought to showSize by hand before its bounds
    // mean anything.
    hud->transform().setLocalScale(hud->showSize);
    EXPECT_NEAR(VynUtils::findObjectBounds(hud->gameObject()).size.x, level.gm().size, 1e-3);
}

TEST(PopUps, AScorePopUpHitAgainShowsTheNewGainForAFullPeriod) {
    LevelFixture level;
    level.load();
    VynHUDPopUp& hud = *level.gm().iBoard(2, 1)->scoreHUD;
    auto shown = [&] { return hud.transform().localScale() == hud.showSize; };
    EXPECT_EQ(hud.transform().localScale(), hud.hideSize);
    hud.display(10);
    level.backend.advance(0.3);
    // This hit comes 0.3 s into the first display. At 0.6 s the pop-up must still be up, and at
    // 0.75 s, 0.45 s after this hit, it must be gone. A hide left over from the first hit would
    // fail the check in between.
    hud.display(25);
    EXPECT_EQ(hud.myLabel->text, "+25");
    level.backend.advance(0.3);
    EXPECT_TRUE(shown());
    level.backend.advance(0.15);
    EXPECT_FALSE(shown());
}

TEST(PopUps, TheComboGrowsHalfAgainThenSettlesAndHides) {
    LevelFixture level;
    level.load();
    VynComboPopUp& combo = *level.gm().comboScript;
    const engine::Vec3 ori = combo.oriScale;
    ASSERT_GT(ori.x, 0);
    combo.executeCombo(4);
    EXPECT_EQ(combo.combotxt->text, "Combo\nx4");
    struct Step {
        double until;
        engine::Vec3 scale;
    };
    // The elastic tweens overshoot on the way and settle onto their targets.
    const Step steps[] = {{0.48, ori * 1.5f}, {0.98, ori}, {2.05, {0, 0, 0}}};
    // The table counts from executeCombo while advance() takes a duration, so the passes advance
    // 0.48, 0.50 and 1.07 s.
    double now = 0;
    for (const Step& s : steps) {
        level.backend.advance(s.until - now);
        now = s.until;
        const engine::Vec3 got = combo.transform().localScale();
        // The tolerance is a share of the original scale, since a share of the target would be
        // zero in the last step.
        EXPECT_NEAR(got.x, s.scale.x, 0.05 * ori.x) << "at " << s.until;
        EXPECT_NEAR(got.y, s.scale.y, 0.05 * ori.y) << "at " << s.until;
    }
}

TEST(PopUps, CombosInQuickSuccessionShowTheLastNumberFromTheStart) {
    LevelFixture level;
    level.load();
    VynComboPopUp& combo = *level.gm().comboScript;
    const engine::Vec3 grown = combo.newSize;
    combo.executeCombo(4);
    level.backend.advance(0.7);  // shrinking back from its full size
    combo.executeCombo(5);
    level.backend.advance(0.1);
    combo.executeCombo(6);
    EXPECT_EQ(combo.combotxt->text, "Combo\nx6");
    EXPECT_EQ(combo.transform().localScale(), (engine::Vec3{0, 0, 0}));
    // Grown to its full size half a second after the last combo, hidden 1.5 s after it.
    level.backend.advance(0.48);
    EXPECT_NEAR(combo.transform().localScale().x, grown.x, 0.05 * grown.x);
    // Now 1.38 s after the last combo. The first combo's hide was due 0.7 s after it, so a visible
    // text shows that hide was dropped.
    level.backend.advance(0.9);
    EXPECT_GT(combo.transform().localScale().x, 0);
    level.backend.advance(0.2);
    EXPECT_EQ(combo.transform().localScale(), (engine::Vec3{0, 0, 0}));
}

TEST(PopUps, TheNoMoreMovesBannerDoublesItsWidthAndHeight) {
    LevelFixture level;
    level.load();
    engine::GameObject* banner = level.engine.templates().instantiate("effect.noMoreMoves", level.scene());
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->getComponent<VynNoMoreMoves>(), nullptr);
    const engine::Vec3 before = banner->transform().localScale();
    level.backend.advance(0.55);
    const engine::Vec3 after = banner->transform().localScale();
    EXPECT_NEAR(after.x, 2 * before.x, 1e-4);
    EXPECT_NEAR(after.y, 2 * before.y, 1e-4);
    EXPECT_EQ(after.z, before.z);
}

TEST(PopUps, TheSceneLoadingButtonsLoadTheirSceneWhenClicked) {
    for (bool older : {false, true}) {
        LevelFixture level;
        level.load();
        level.engine.scenes().add("Maps 1", 1501, [](engine::Scene& s) { s.createObject("Camera")->addComponent<engine::Camera>(); });
        engine::GameObject* button = nullptr;
        {
            // The batch lasts to the end of this block, so the button has its collider and scene
            // name before the next step runs.
            engine::Scene::Batch batch(level.scene());
            button = level.scene().createObject("Button");
            button->transform().setLocalPosition({0, 0, -50});
            button->addComponent<engine::BoxCollider>()->setSize({3, 3});
            if (older)
                button->addComponent<WyxLoadThisLevel>()->sceneName = "Maps 1";
            else
                button->addComponent<VynLoadThisLevel>()->sceneName = "Maps 1";
        }
        level.backend.step();
        level.backend.tap(button->transform().position());
        level.backend.step();
        EXPECT_EQ(level.scene().name(), "Maps 1") << (older ? "WyxLoadThisLevel" : "VynLoadThisLevel");
    }
}

}  // namespace
}  // namespace presentationtest
