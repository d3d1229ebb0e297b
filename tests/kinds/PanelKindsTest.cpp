#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/VynPieceTracker.h"
#include "engine/Tween.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynEmptyPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynPortalA.h"
#include "kinds/panels/VynPortalB.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "kinds/panels/aPanelTemplate.h"
#include "tests/kinds/PanelKindScene.h"

namespace boardtest {
namespace {

using AddKind = std::function<VynPanelDefinition*(engine::GameObject&)>;

// For the tables: a kind whose cells keep their pieces.
template <class Kind>
VynPanelDefinition* add(engine::GameObject& panelManager) {
    return addPanelKind<Kind>(panelManager);
}

// Gives every effect type a template, so that the effects shown are recorded.
void showAllEffects(VynDefaultAnimations& anims) {
    for (std::string* id : {&anims.rockAnim, &anims.blockAnim, &anims.lockAnim, &anims.iceAnim, &anims.shadedAnim})
        *id = "effect";
}

// A portal pair of kinds whose cells hold no piece of their own.
void addPortals(BoardScene& l, VynPanelDefinition*& a, VynPanelDefinition*& b) {
    a = addPanelKind<VynPortalA>(*l.panelManager, false);
    b = addPanelKind<VynPortalB>(*l.panelManager, false);
}

TEST(PanelKinds, HitsAndSplashesWearEachKindByItsRule) {
    enum class Blow { Hit, Splash };
    struct Case {
        const char* name;
        AddKind kind;
        int durability;
        Blow blow;
        bool taken;
        int durabilityAfter;
        bool breaks;  // into plain ground
        std::string sound;  // empty: none
        VynanimType effect;
    };
    const auto none = VynanimType::GLOBALDESTROY;  // with `sound` empty: no effect either
    const Case cases[] = {
        {"basic hit", add<VynBasicPanel>, 0, Blow::Hit, false, 0, false, "", none},
        {"basic splash", add<VynBasicPanel>, 0, Blow::Splash, false, 0, false, "", none},
        {"shaded hit", add<VynShadedPanel>, 1, Blow::Hit, true, 0, false, "shadedPanelHitFx", VynanimType::SHADEHIT},
        {"shaded splash", add<VynShadedPanel>, 1, Blow::Splash, false, 1, false, "", none},
        {"locked hit breaks", add<VynLockedPanel>, 0, Blow::Hit, true, 0, true, "lockedPanelHitFx", VynanimType::LOCKHIT},
        {"locked splash", add<VynLockedPanel>, 0, Blow::Splash, false, 0, false, "", none},
        {"frost hit", add<VynFrostPanel>, 2, Blow::Hit, true, 1, false, "icePanelHitFx", VynanimType::ICEHIT},
        {"frost splash breaks", add<VynFrostPanel>, 0, Blow::Splash, true, 0, true, "icePanelHitFx", VynanimType::ICEHIT},
        {"block hit", add<VynBlockPanel>, 1, Blow::Hit, true, 0, false, "lockedPanelHitFx", VynanimType::BLOCKHIT},
        {"block splash", add<VynBlockPanel>, 1, Blow::Splash, true, 0, false, "lockedPanelHitFx", VynanimType::BLOCKHIT},
        {"rock 9 splash", add<VynRockPanel>, 9, Blow::Splash, true, 8, false, "rockPanelHitFx", VynanimType::ROCKHIT},
        // Too strong for a splash, which still counts as taken; a direct hit still wears it.
        {"rock 10 splash", add<VynRockPanel>, 10, Blow::Splash, true, 10, false, "", none},
        {"rock 10 hit", add<VynRockPanel>, 10, Blow::Hit, true, 9, false, "rockPanelHitFx", VynanimType::ROCKHIT},
        {"template hit costs two", add<aPanelTemplate>, 3, Blow::Hit, true, 1, false, "", none},
        {"template of strength 2 breaks at once", add<aPanelTemplate>, 1, Blow::Hit, true, 0, true, "", none},
        {"template splash", add<aPanelTemplate>, 1, Blow::Splash, false, 1, false, "", none},
        {"empty hit", add<VynEmptyPanel>, 0, Blow::Hit, false, 0, false, "", none},
        {"empty splash", add<VynEmptyPanel>, 0, Blow::Splash, false, 0, false, "", none},
        {"portal A hit", add<VynPortalA>, 0, Blow::Hit, false, 0, false, "", none},
        {"portal B splash", add<VynPortalB>, 0, Blow::Splash, false, 0, false, "", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene level;
        VynPanelDefinition* kind = nullptr;
        level.build([&](BoardScene& l) {
            kind = c.kind(*l.panelManager);
            showAllEffects(*l.anims);
        });
        VynBoardPanel& panel = level.setPanel(1, 1, kind, c.durability);
        level.startPlay();
        level.sounds();
        engine::GameObject* visualBefore = panel.backPanel;

        const bool taken = c.blow == Blow::Hit ? panel.gotHit() : panel.splashDamage();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(panel.durability, c.durabilityAfter);
        EXPECT_EQ(panel.pnd, c.breaks ? static_cast<VynPanelDefinition*>(level.basic) : kind);
        // A taken blow rebuilds the look; an ignored one leaves it alone.
        EXPECT_EQ(panel.backPanel != visualBefore, c.taken);
        const auto sounds = level.sounds();
        const auto& shown = level.anims->shown();
        if (c.sound.empty()) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].type, c.effect);
            EXPECT_EQ(shown[0].x, 1);
            EXPECT_EQ(shown[0].y, 1);
        }
    }
}

TEST(PanelKinds, EachKindLetsItsPieceBeChainedDestroyedOrPulledByItsAnswers) {
    struct Case {
        const char* name;
        AddKind kind;
        bool swiped, destroyed, pulled, blocksFalls, refilledByReshuffle;
        int asksForPieces;  // 1 yes, 0 no, -1 depends on the cells beyond
    };
    const Case cases[] = {
        {"basic", add<VynBasicPanel>, true, true, true, false, true, 1},
        {"template", add<aPanelTemplate>, true, true, true, false, true, 1},
        {"shaded", add<VynShadedPanel>, true, true, true, false, true, 1},
        {"locked", add<VynLockedPanel>, true, true, false, false, true, 1},
        {"frost", add<VynFrostPanel>, false, false, false, true, true, 0},
        {"block", add<VynBlockPanel>, false, true, true, false, false, 0},
        {"rock", add<VynRockPanel>, false, false, false, true, false, 0},
        {"empty", add<VynEmptyPanel>, false, true, true, false, false, -1},
        {"portal A", add<VynPortalA>, false, true, false, true, false, -1},
        {"portal B", add<VynPortalB>, false, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene level;
        VynPanelDefinition* kind = nullptr;
        level.build([&](BoardScene& l) { kind = c.kind(*l.panelManager); });
        level.setPanel(1, 1, kind, 5);  // strong enough to outlast the blow of the destruction
        level.startPlay();
        VynBoard& cell = level.cell(1, 1);
        ASSERT_TRUE(cell.isFilled());
        EXPECT_EQ(cell.isLegalSwipe(), c.swiped);
        EXPECT_EQ(cell.allowGravity(), c.pulled);
        EXPECT_EQ(cell.causesLandslideEffect(), c.blocksFalls);
        cell.destroyBox();
        EXPECT_EQ(!cell.isFilled(), c.destroyed);
        if (cell.isFilled()) cell.piece()->removePiece();
        if (c.asksForPieces >= 0) {
            EXPECT_EQ(cell.replacementNeeded(), c.asksForPieces == 1);
        }
        cell.reset(level.normal, 1);
        EXPECT_EQ(cell.isFilled(), c.refilledByReshuffle);
    }
}

TEST(PanelKinds, PortalsPairByStrengthInGridOrder) {
    BoardScene level;
    VynPanelDefinition* a = nullptr;
    VynPanelDefinition* b = nullptr;
    level.build([&](BoardScene& l) { addPortals(l, a, b); });
    // Channel 0: two entries share one exit. Channel 1: one entry, two exits.
    level.setPanel(0, 3, a, 0);
    level.setPanel(1, 3, a, 0);
    level.setPanel(2, 0, b, 0);
    level.setPanel(3, 3, a, 1);
    level.setPanel(3, 0, b, 1);
    level.setPanel(0, 0, b, 1);
    level.startPlay();
    auto& portal = *static_cast<VynPortalA*>(a);
    auto refs = [](const std::vector<VynBoard*>& cells) {
        std::vector<ArrayRef> out;
        for (VynBoard* cell : cells) out.push_back(cell->arrayRef);
        return out;
    };
    EXPECT_EQ(refs(portal.boardA), (std::vector<ArrayRef>{{0, 3}, {1, 3}, {3, 3}, {3, 3}}));
    EXPECT_EQ(refs(portal.boardB), (std::vector<ArrayRef>{{2, 0}, {2, 0}, {0, 0}, {3, 0}}));
}

TEST(PanelKinds, APortalExitLiesOneStepAlongGravityAndOffTheBoardNothingFeeds) {
    struct Case {
        VynGravity gravity;
        ArrayRef exit;
    };
    const Case cases[] = {{VynGravity::UP, {2, 2}}, {VynGravity::DOWN, {2, 0}}, {VynGravity::LEFT, {1, 1}},
                          {VynGravity::RIGHT, {3, 1}}};
    BoardScene level;
    VynPanelDefinition* a = nullptr;
    VynPanelDefinition* b = nullptr;
    level.build([&](BoardScene& l) { addPortals(l, a, b); });
    level.setPanel(0, 3, a, 0);
    level.setPanel(3, 0, b, 0);
    level.startPlay();
    auto& portal = *static_cast<VynPortalA*>(a);
    for (const Case& c : cases) {
        level.gm->currentGravity = c.gravity;
        EXPECT_EQ(portal.getExitPath(level.cell(2, 1)), c.exit);
    }
    // With gravity `DOWN` the exit [3, 0] leads off the board, so the entry never asks for a piece;
    // with `LEFT` it leads to [2, 0], and the entry asks once that cell is empty.
    level.gm->currentGravity = VynGravity::DOWN;
    EXPECT_EQ(portal.getExitPath(level.cell(3, 0)), (ArrayRef{3, -1}));
    EXPECT_FALSE(level.cell(0, 3).replacementNeeded());
    level.gm->currentGravity = VynGravity::LEFT;
    level.cell(2, 0).piece()->removePiece();
    EXPECT_TRUE(level.cell(0, 3).replacementNeeded());
}

TEST(PanelKinds, BothPortalEndsSpinTheirBackVisualForever) {
    BoardScene level;
    VynPanelDefinition* a = nullptr;
    VynPanelDefinition* b = nullptr;
    level.build([&](BoardScene& l) { addPortals(l, a, b); });
    level.setPanel(0, 3, a, 0);
    level.setPanel(3, 0, b, 0);
    level.startPlay();
    for (ArrayRef at : {ArrayRef{0, 3}, ArrayRef{3, 0}}) {
        engine::GameObject* visual = level.cell(at[0], at[1]).panel->backPanel;
        ASSERT_NE(visual, nullptr);
        EXPECT_TRUE(level.engine.tweens().isTweening(*visual));
    }
    engine::GameObject& spinning = *level.cell(0, 3).panel->backPanel;
    level.backend.advance(1.5);
    const float halfTurn = spinning.transform().localEuler().z;
    EXPECT_LT(halfTurn, -90.0f);
    EXPECT_GT(halfTurn, -270.0f);
    // Each turn starts again from the start.
    level.backend.advance(3.0);
    EXPECT_NEAR(spinning.transform().localEuler().z, halfTurn, 15.0f);
}

// Gravity mode, plain pieces, `DOWN`: a small board to watch pieces move through the kinds.
void buildFalling(BoardScene& level, const std::function<void(BoardScene&)>& kinds) {
    level.build([&](BoardScene& l) {
        l.gm->newPieceMode = VynNewPieceMethod::FallByGravity;
        kinds(l);
    });
}

TEST(PanelKinds, AnEntryFeedsItsExitAndThePieceFallsOnFromThere) {
    BoardScene level;
    VynPanelDefinition* a = nullptr;
    VynPanelDefinition* b = nullptr;
    buildFalling(level, [&](BoardScene& l) { addPortals(l, a, b); });
    // Entry at the top of column 0 (new pieces spawn into it); exit in column 2 over [2, 1], [2, 0].
    level.setPanel(0, 3, a, 0);
    level.setPanel(2, 2, b, 0);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    EXPECT_FALSE(level.cell(0, 3).isFilled());
    EXPECT_FALSE(level.cell(2, 2).isFilled());

    const std::shared_ptr<VynGamePiece> aboveExit = level.cell(2, 1).pieceRecord();
    level.cell(2, 0).destroyBox();
    ASSERT_TRUE(level.settle());
    // The piece over the emptied cell fell; the piece that refilled it came through the portal.
    EXPECT_EQ(level.cell(2, 0).pieceRecord(), aboveExit);
    ASSERT_TRUE(level.cell(2, 1).isFilled());
    EXPECT_FALSE(level.cell(0, 3).isFilled());
    EXPECT_FALSE(level.cell(2, 2).isFilled());
    engine::GameObject* visual = level.cell(2, 1).piece()->thisPiece;
    ASSERT_NE(visual, nullptr);
    EXPECT_NEAR(visual->transform().position().x, level.cell(2, 1).position.x, 1e-4);
    EXPECT_NEAR(visual->transform().position().y, level.cell(2, 1).position.y, 1e-4);
    EXPECT_EQ(visual->getComponent<VynPieceTracker>()->arrayRef, (ArrayRef{2, 1}));
    // Column 0 below the entry kept its pieces: the entry only takes what its exit can pass on.
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(level.cell(0, y).isFilled()) << y;
}

TEST(PanelKinds, AnEntryRestingPieceJumpsToTheExitAtOnce) {
    BoardScene level;
    VynPanelDefinition* a = nullptr;
    VynPanelDefinition* b = nullptr;
    buildFalling(level, [&](BoardScene& l) { addPortals(l, a, b); });
    level.setPanel(1, 2, a, 0);
    level.setPanel(3, 1, b, 0);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    // A piece resting in the entry while the cell under the exit is empty.
    VynBoard& entry = level.cell(1, 2);
    VynBoard& exit = level.cell(3, 1);
    entry.createObject(level.normal, 2);
    entry.piece()->dressMe();
    const std::shared_ptr<VynGamePiece> record = entry.pieceRecord();
    level.cell(3, 0).piece()->removePiece();
    level.gm->delayedGravity = false;
    // Asking is enough: the record moves to the exit and on into [3, 0] within the same call.
    EXPECT_FALSE(entry.replacementNeeded());
    EXPECT_FALSE(entry.isFilled());
    EXPECT_FALSE(exit.isFilled());
    EXPECT_EQ(level.cell(3, 0).pieceRecord(), record);
    EXPECT_EQ(record->master, &level.cell(3, 0));
    // It left the exit from the exit's own position, without travelling there.
    EXPECT_NEAR(record->thisPiece->transform().position().x, exit.position.x, 1e-4);
    EXPECT_NEAR(record->thisPiece->transform().position().y, exit.position.y, 1e-4);
}

TEST(PanelKinds, EmptyPanelsLetPiecesPassAndStayEmpty) {
    BoardScene level;
    VynPanelDefinition* hole = nullptr;
    buildFalling(level, [&](BoardScene& l) {
        hole = add<VynEmptyPanel>(*l.panelManager);
        hole->hasStartingPiece = false;
        hole->hasNoSkin = true;
    });
    level.setPanel(1, 2, hole, 0);
    level.setPanel(1, 1, hole, 0);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    EXPECT_FALSE(level.cell(1, 2).isFilled());
    EXPECT_FALSE(level.cell(1, 1).replacementNeeded());

    const std::shared_ptr<VynGamePiece> top = level.cell(1, 3).pieceRecord();
    level.cell(1, 0).destroyBox();
    EXPECT_TRUE(level.cell(1, 1).replacementNeeded());  // a cell beyond the holes needs a piece
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 0).pieceRecord(), top);
    EXPECT_FALSE(level.cell(1, 1).isFilled());
    EXPECT_FALSE(level.cell(1, 2).isFilled());
    EXPECT_TRUE(level.cell(1, 3).isFilled());
}

TEST(PanelKinds, FrostHoldsItsPieceUntilASplashBreaksItThenThePieceFalls) {
    BoardScene level;
    VynPanelDefinition* frost = nullptr;
    buildFalling(level, [&](BoardScene& l) { frost = add<VynFrostPanel>(*l.panelManager); });
    level.setPanel(1, 1, frost, 0);
    level.paint({"1212", "2121", "1312", "0001"});
    level.startPlay();
    const std::shared_ptr<VynGamePiece> frozen = level.cell(1, 1).pieceRecord();
    level.swipe({{1, 1}, {0, 1}, {0, 0}});  // refused: the frozen piece cannot start a chain
    level.tick();
    EXPECT_EQ(level.gm->moves, 0);

    level.swipe({{0, 0}, {1, 0}, {2, 0}});  // beside the frost: the splash breaks it
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_EQ(level.cell(1, 1).panel->pnd, level.basic);
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 0).pieceRecord(), frozen);
}

TEST(PanelKinds, ALockKeepsItsPieceFromFallingButLetsItBeChained) {
    BoardScene level;
    VynPanelDefinition* lock = nullptr;
    buildFalling(level, [&](BoardScene& l) { lock = add<VynLockedPanel>(*l.panelManager); });
    level.setPanel(1, 1, lock, 1);
    level.paint({"1212", "2121", "1000", "2121"});
    level.startPlay();
    const std::shared_ptr<VynGamePiece> locked = level.cell(1, 1).pieceRecord();
    level.cell(1, 0).destroyBox();
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 1).pieceRecord(), locked);
    EXPECT_FALSE(level.cell(1, 0).isFilled());

    // Destroyed in a chain, the locked piece is a hit on the lock; the piece from above comes to
    // rest in the lock and the cell under it stays empty.
    const std::shared_ptr<VynGamePiece> above = level.cell(1, 2).pieceRecord();
    level.swipe({{1, 1}, {2, 1}, {3, 1}});
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_EQ(level.cell(1, 1).panel->pnd, lock);
    EXPECT_EQ(level.cell(1, 1).panel->durability, 0);
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 1).pieceRecord(), above);
    EXPECT_FALSE(level.cell(1, 0).isFilled());
}

TEST(PanelKinds, ACellWaitingUnderALockPullsOnTheFirstTickAfterTheLockBreaks) {
    BoardScene level;
    VynPanelDefinition* lock = nullptr;
    buildFalling(level, [&](BoardScene& l) { lock = add<VynLockedPanel>(*l.panelManager); });
    level.setPanel(1, 1, lock, 0);
    level.startPlay();
    const std::shared_ptr<VynGamePiece> locked = level.cell(1, 1).pieceRecord();
    level.cell(1, 0).destroyBox();
    ASSERT_TRUE(level.settle());
    // Tick after tick the empty cell asks the lock in vain.
    for (int i = 0; i < 5; ++i) level.tick();
    ASSERT_FALSE(level.cell(1, 0).isFilled());
    ASSERT_TRUE(level.cell(1, 0).replacementNeeded());

    level.cell(1, 1).panelHit();
    ASSERT_NE(level.cell(1, 1).panel->pnd, lock);
    const double broke = level.now();
    const double pulled = level.stepUntil([&] { return level.cell(1, 0).pieceRecord() == locked; });
    ASSERT_GT(pulled, 0);
    EXPECT_LE(pulled - broke, level.gm->gameUpdateSpeed + engine::HeadlessBackend::frameTime);
}

}  // namespace
}  // namespace boardtest
