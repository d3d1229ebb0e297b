// Every effect type places its own templates at the cell, from the pool "Particles" when the level
// pools its visuals, and nothing when a template it needs is absent.
#include <string>
#include <utility>
#include <vector>

#include "engine/Pool.h"
#include "tests/board/BoardScene.h"

namespace boardtest {
namespace {

// Each field of the effects component names a template of its own, called after the field.
std::vector<std::pair<std::string, std::string VynDefaultAnimations::*>> fields() {
    using D = VynDefaultAnimations;
    // Pairs each name with a pointer to its field, so one loop can register the templates and
    // another fill the fields. A field missing here would stay unset in both tests below.
    return {{"PieceDestroyEffect", &D::PieceDestroyEffect}, {"noMoreMoves", &D::noMoreMoves},
            {"horizontalAnim", &D::horizontalAnim},         {"verticalAnim", &D::verticalAnim},
            {"topRBottomLAnim", &D::topRBottomLAnim},       {"topLBottomRAnim", &D::topLBottomRAnim},
            {"starAnim", &D::starAnim},                     {"rainbowAnim", &D::rainbowAnim},
            {"bombAnim", &D::bombAnim},                     {"rockAnim", &D::rockAnim},
            {"blockAnim", &D::blockAnim},                   {"lockAnim", &D::lockAnim},
            {"iceAnim", &D::iceAnim},                       {"shadedAnim", &D::shadedAnim},
            {"convertingAnim", &D::convertingAnim},         {"treasureCollectedAnim", &D::treasureCollectedAnim},
            {"circleZoomAnim", &D::circleZoomAnim}};
}

struct Placed {
    std::string templateId;
    ArrayRef cell;  // {-1, -1}: the template's own place, whatever the cell
    // Lets whole vectors be compared, so the number of placed objects and their order count too.
    bool operator==(const Placed&) const = default;
};

TEST(Effects, EveryTypeShowsItsTemplatesAtTheCell) {
    using A = VynanimType;
    // Off the diagonal on purpose of the check: x and y differ, so an effect placed with the two
    // swapped lands on another cell and fails.
    const ArrayRef c{2, 1};
    const ArrayRef none{-1, -1};
    struct Case {
        VynanimType type;
        std::vector<Placed> placed;
    };
    // The templates are listed in the order in which they are placed. ARROWTX at (2, 1) places
    // six: both lines at the cell, verticals in the columns on either side, x = 3 and x = 1, and
    // horizontals in the rows on either side, y = 2 and y = 0. The last entry, type 19, must place
    // nothing.
    const Case cases[] = {
        {A::GLOBALDESTROY, {{"PieceDestroyEffect", c}}},
        {A::NOMOREMOVES, {{"noMoreMoves", none}}},
        {A::ARROWH, {{"horizontalAnim", c}}},
        {A::ARROWV, {{"verticalAnim", c}}},
        {A::ARROWVH, {{"verticalAnim", c}, {"horizontalAnim", c}}},
        {A::ARROWTRBL, {{"topRBottomLAnim", c}}},
        {A::ARROWTLBR, {{"topLBottomRAnim", c}}},
        {A::ARROWTX,
         {{"verticalAnim", c},
          {"horizontalAnim", c},
          {"verticalAnim", {3, 1}},
          {"verticalAnim", {1, 1}},
          {"horizontalAnim", {2, 2}},
          {"horizontalAnim", {2, 0}}}},
        // The pairings that do not follow the names.
        {A::BOMB, {{"starAnim", c}}},
        {A::Special5, {{"rainbowAnim", c}}},
        {A::Special6, {{"bombAnim", c}}},
        {A::ROCKHIT, {{"rockAnim", c}}},
        {A::BLOCKHIT, {{"blockAnim", c}}},
        {A::LOCKHIT, {{"lockAnim", c}}},
        {A::ICEHIT, {{"iceAnim", c}}},
        {A::SHADEHIT, {{"shadedAnim", c}}},
        {A::CONVERTSPEC, {{"convertingAnim", c}}},
        {A::TREASURECOLLECTED, {{"treasureCollectedAnim", c}}},
        {A::CIRCLEZOOM, {{"circleZoomAnim", c}}},
        {static_cast<VynanimType>(19), {}},
    };
    for (bool pooling : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(VynDefaultAnimations::typeName(k.type)) + (pooling ? ", pooled" : ""));
            BoardScene level;
            const auto sprite = [](engine::GameObject& o) { o.addComponent<engine::SpriteRenderer>(); };
            // Each template is registered under its field's name, so the name of a placed object
            // tells which field it came from.
            for (const auto& [name, field] : fields()) level.engine.templates().add(name, sprite);
            level.build([&](BoardScene& l) {
                l.gm->usingSpawnery = pooling;
                for (const auto& [name, field] : fields()) l.anims->*field = name;
            });
            level.startPlay();
            engine::Scene& scene = level.engine.activeScene();
            // Counted after play has started, so objects made by the start are left out. New
            // objects join the end of the scene's list, and those from this index on are the
            // effect's.
            const size_t before = scene.objects().size();
            level.anims->clearShown();
            level.anims->doAnim(k.type, c);

            std::vector<Placed> placed;
            for (size_t i = before; i < scene.objects().size(); ++i) {
                engine::GameObject& o = *scene.objects()[i];
                // Begins as "no cell" and keeps that value unless the object lies on one, as
                // expected of the noMoreMoves banner.
                Placed p{o.name(), none};
                level.gm->forEachCell([&](const VynBoard& cell) {
                    // Positions are floats, so a cell matches when it is within 0.0001 of the
                    // object rather than exactly equal.
                    if ((cell.position - o.transform().position()).length() < 1e-4f) p.cell = cell.arrayRef;
                });
                placed.push_back(p);
                // Checked both ways: with pooling the object must belong to the pool, without it
                // the object must not.
                EXPECT_EQ(scene.pools().get("Particles").isSpawned(o), pooling) << o.name();
            }
            EXPECT_EQ(placed, k.placed);
            // One call adds one entry however many objects it places: ARROWTX places six and still
            // counts once. A type that places nothing adds none.
            EXPECT_EQ(level.anims->shown().size(), k.placed.empty() ? 0u : 1u);
        }
}

TEST(Effects, ATypeMissingATemplateShowsNothing) {
    struct Case {
        const char* name;
        VynanimType type;
        std::vector<std::string VynDefaultAnimations::*> absent;
        size_t placed;
    };
    using D = VynDefaultAnimations;
    // An effect of several parts is all or nothing: a cross without its horizontal template does
    // not place its vertical one either. ARROWV does not use the horizontal template, so it still
    // shows when that is absent.
    const Case cases[] = {
        {"bomb without its star", VynanimType::BOMB, {&D::starAnim}, 0},
        {"a cross without its horizontal part", VynanimType::ARROWVH, {&D::horizontalAnim}, 0},
        {"the vertical alone still shows", VynanimType::ARROWV, {&D::horizontalAnim}, 1},
        {"the wide cross without its vertical part", VynanimType::ARROWTX, {&D::verticalAnim}, 0},
        {"the banner without its template", VynanimType::NOMOREMOVES, {&D::noMoreMoves}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BoardScene level;
        level.build([&](BoardScene& l) {
            for (const auto& [name, field] : fields()) l.anims->*field = "effect";
            // Must follow the loop above, which fills every field and would otherwise undo the
            // absence.
            for (auto field : k.absent) l.anims->*field = "";
        });
        level.startPlay();
        level.anims->clearShown();
        const size_t before = level.engine.activeScene().objects().size();
        level.anims->doAnim(k.type, 1, 1);
        EXPECT_EQ(level.engine.activeScene().objects().size() - before, k.placed);
        // The same number serves for objects and for shown entries because no case here places
        // more than one object; a complete cross would place two and add one entry.
        EXPECT_EQ(level.anims->shown().size(), k.placed);
    }
}

}  // namespace
}  // namespace boardtest
