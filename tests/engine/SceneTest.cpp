#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

struct Lifecycle : Component {
    std::vector<std::string>* out = nullptr;
    std::string id;
    int value = 0;      // set by whoever builds the object, before it wakes
    int seenAtAwake = -1;
    void put(const std::string& what) {
        if (out) out->push_back(id + ":" + what);
    }
    void awake() override {
        seenAtAwake = value;
        put("awake");
    }
    void onEnable() override { put("enable"); }
    void onDisable() override { put("disable"); }
    void start() override { put("start"); }
    void fixedUpdate() override { put("fixed"); }
    void update() override { put("update"); }
    void onDestroy() override { put("destroy"); }
    void onPointerDown() override { put("down"); }
    void onPointerEnter() override { put("enter"); }
    void onPointerClick() override { put("click"); }
};

struct SceneTest : ::testing::Test {
    std::vector<std::string> events;  // outlives the engine, whose teardown still reports
    Engine engine;
    HeadlessBackend backend{engine};
    Scene& scene() { return engine.activeScene(); }
    Lifecycle* make(const std::string& id, Transform* parent = nullptr) {
        Scene::Batch batch(scene());
        auto* c = scene().createObject(id, parent)->addComponent<Lifecycle>();
        c->out = &events;
        c->id = id;
        return c;
    }
};

TEST_F(SceneTest, LifecycleRunsInTheEngineOrder) {
    make("a");
    backend.step(2);  // 1/60 s each: the first fixed step falls in the second frame
    const std::vector<std::string> expected{"a:awake", "a:enable", "a:start", "a:update", "a:fixed", "a:update"};
    EXPECT_EQ(events, expected);
}

// Start passes that find nothing to start are skipped; whatever makes a component ready later (its
// enabling, its object's activation or a new parent that is active) still starts it at the next frame.
TEST_F(SceneTest, ComponentsReadyLaterStartAtTheNextFrame) {
    Lifecycle* disabled = make("d");
    disabled->setEnabled(false);
    Lifecycle* hidden = make("h");
    hidden->gameObject().setActive(false);
    Lifecycle* root = make("r");
    root->gameObject().setActive(false);
    Lifecycle* child = make("c");
    backend.step(3);
    const auto started = [&](const std::string& id) {
        return std::count(events.begin(), events.end(), id + ":start");
    };
    EXPECT_EQ(started("d") + started("h") + started("r"), 0);
    EXPECT_EQ(started("c"), 1);

    disabled->setEnabled(true);
    backend.step();
    EXPECT_EQ(started("d"), 1);
    hidden->gameObject().setActive(true);
    backend.step();
    EXPECT_EQ(started("h"), 1);
    // A started child moved under a parent that shows again is not started a second time.
    child->gameObject().transform().setParent(&root->gameObject().transform(), false);
    root->gameObject().setActive(true);
    backend.step();
    EXPECT_EQ(started("r"), 1);
    EXPECT_EQ(started("c"), 1);
}

TEST_F(SceneTest, BatchWakesComponentsAfterTheirFieldsAreSet) {
    Lifecycle* c;
    {
        Scene::Batch batch(scene());
        c = scene().createObject("x")->addComponent<Lifecycle>();
        c->value = 7;
        EXPECT_EQ(c->seenAtAwake, -1);
    }
    EXPECT_EQ(c->seenAtAwake, 7);

    engine.templates().add("thing", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 3; });
    auto* made = engine.templates().instantiate("thing", scene(), {1, 2, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getComponent<Lifecycle>()->seenAtAwake, 3);
    EXPECT_EQ(made->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(engine.templates().instantiate("missing", scene()), nullptr);
    EXPECT_TRUE(engine.log().contains("Template not found: missing"));
}

TEST_F(SceneTest, SharedTablesComeAfterTheEnginesOwnAndStayUntouched) {
    auto sharedTemplates = std::make_shared<Templates>();
    sharedTemplates->add("piece", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 1; });
    sharedTemplates->add("spark", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 2; });
    auto sharedSprites = std::make_shared<Sprites>();
    sharedSprites->add("tile", [](Bitmap& b) { b.pixels.assign(b.pixels.size(), 0xff0000ffu); }, 0.5f);
    sharedSprites->add("frame", [](Bitmap& b) { b.pixels.assign(b.pixels.size(), 0xff00ff00u); });

    // The engine's own come first, whether added before or after the sharing.
    engine.templates().add("piece", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 10; });
    engine.templates().share(sharedTemplates);
    engine.templates().share(sharedTemplates);
    engine.templates().add("spark", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 20; });
    const uint64_t before = engine.sprites().generation();
    engine.sprites().share(sharedSprites);
    EXPECT_GT(engine.sprites().generation(), before);
    const uint64_t shared = engine.sprites().generation();
    engine.sprites().share(sharedSprites);
    EXPECT_EQ(engine.sprites().generation(), shared);
    engine.sprites().add("frame", [](Bitmap& b) { b.pixels.assign(b.pixels.size(), 0xffffffffu); });

    const auto valueOf = [&](std::string_view id) {
        GameObject* made = engine.templates().instantiate(id, scene());
        return made ? made->getComponent<Lifecycle>()->value : -1;
    };
    EXPECT_EQ(valueOf("piece"), 10);
    EXPECT_EQ(valueOf("spark"), 20);
    EXPECT_TRUE(engine.sprites().has("tile"));
    EXPECT_FLOAT_EQ(engine.sprites().detail("tile"), 0.5f);
    Bitmap tile(2, 2), frame(2, 2);
    ASSERT_TRUE(engine.sprites().paint("tile", tile));
    ASSERT_TRUE(engine.sprites().paint("frame", frame));
    EXPECT_EQ(tile.at(1, 1), 0xff0000ffu);
    EXPECT_EQ(frame.at(1, 1), 0xffffffffu);

    // What another engine sees of the same tables is what they hold.
    Engine other;
    other.templates().share(sharedTemplates);
    other.sprites().share(sharedSprites);
    GameObject* piece = other.templates().instantiate("piece", other.activeScene());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getComponent<Lifecycle>()->value, 1);
    ASSERT_TRUE(other.sprites().paint("frame", frame));
    EXPECT_EQ(frame.at(1, 1), 0xff00ff00u);
    EXPECT_FALSE(other.templates().has("missing"));

    // A template made before builds what the tables hold now, and a look-alike id is not it.
    other.templates().add("piece", [](GameObject& o) { o.addComponent<Lifecycle>()->value = 30; });
    piece = other.templates().instantiate("piece", other.activeScene());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getComponent<Lifecycle>()->value, 30);
    EXPECT_EQ(other.templates().instantiate("peace", other.activeScene()), nullptr);
}

TEST_F(SceneTest, FindByNameAndTagSeesActiveObjectsOnly) {
    auto* a = make("a");
    auto* b = make("b");
    b->gameObject().setTag("Cloud");
    make("c")->gameObject().setTag("Cloud");
    EXPECT_EQ(scene().find("a"), &a->gameObject());
    EXPECT_EQ(scene().findAllWithTag("Cloud").size(), 2u);
    b->gameObject().setActive(false);
    EXPECT_EQ(scene().findAllWithTag("Cloud").size(), 1u);
    EXPECT_EQ(scene().find("b"), nullptr);
    EXPECT_EQ(scene().findObjectsOfType<Lifecycle>().size(), 2u);
}

TEST_F(SceneTest, DestroyIsDeferredAndTakesTheChildren) {
    auto* parent = make("p");
    auto* child = make("c", &parent->gameObject().transform());
    backend.step();
    events.clear();
    ObjectHandle childHandle = child->gameObject().handle();
    scene().destroy(&parent->gameObject());
    EXPECT_FALSE(childHandle.expired());
    backend.step();
    EXPECT_TRUE(childHandle.expired());
    EXPECT_NE(std::find(events.begin(), events.end(), "c:destroy"), events.end());
    EXPECT_TRUE(scene().objects().empty());
}

// Leaving its parent is all a destroyed object does to the living: its siblings keep their order,
// and a destroy asked for while the frame's destroys run waits for the next frame.
TEST_F(SceneTest, DestroyedChildrenLeaveTheirSiblingsInOrder) {
    auto* parent = make("p");
    Transform& board = parent->gameObject().transform();
    std::vector<Lifecycle*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(make("k" + std::to_string(i), &board));
    backend.step();
    struct DestroysAnother : Component {
        GameObject* other = nullptr;
        void onDestroy() override { scene().destroy(other); }
    };
    kids[1]->gameObject().addComponent<DestroysAnother>()->other = &kids[5]->gameObject();
    scene().destroy(&kids[1]->gameObject());
    scene().destroy(&kids[3]->gameObject());
    backend.step();
    const auto names = [&] {
        std::string out;
        for (const Transform* c : board.children()) out += c->gameObject().name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "k0 k2 k4 k5 ");
    EXPECT_EQ(scene().destroysPending(), 1u);
    backend.step();
    EXPECT_EQ(names(), "k0 k2 k4 ");
    EXPECT_EQ(scene().objects().size(), 4u);

    // An object made before the one it was moved under goes with it, out of the scene's list too.
    kids[0]->gameObject().transform().setParent(&kids[4]->gameObject().transform());
    scene().destroy(&kids[4]->gameObject());
    backend.step();
    EXPECT_EQ(names(), "k2 ");
    ASSERT_EQ(scene().objects().size(), 2u);
    for (const auto& o : scene().objects()) EXPECT_FALSE(o->isDestroyed()) << o->name();
}

// A copy made straight under a parent holds, bit for bit, what one made in the world and then moved
// under it keeping its place holds, and comes last among the parent's children, awake.
TEST_F(SceneTest, ACopyMadeUnderAParentIsTheCopyMovedUnderIt) {
    engine.templates().add("skin", [](GameObject& o) {
        o.addComponent<Lifecycle>()->value = 7;
        o.transform().setLocalScale({0.7f, 1.3f, 1});
        o.transform().setLocalEuler({5, 0, 33});
    });
    auto* top = scene().createObject("top");
    top->transform().setLocalPosition({0.3f, -1.7f, 2});
    top->transform().setLocalRotationZ(17);
    top->transform().setLocalScale({1.1f, 0.9f, 1});
    auto* board = scene().createObject("board", &top->transform());
    board->transform().setLocalPosition({-2.25f, 3.5f, 0.1f});
    board->transform().setLocalRotationZ(-41);
    board->transform().setLocalScale({0.37f, 0.37f, 0.5f});
    const Vec3 at{1.234f, -5.678f, -0.25f};

    GameObject* moved = engine.templates().instantiate("skin", scene(), at);
    moved->transform().setParent(&board->transform());
    GameObject* made = engine.templates().instantiateUnder("skin", board->transform(), at);
    ASSERT_NE(made, nullptr);
    const auto bits = [](Vec3 v) {
        std::array<uint32_t, 3> out;
        std::memcpy(out.data(), &v, sizeof(v));
        return out;
    };
    EXPECT_EQ(bits(made->transform().localPosition()), bits(moved->transform().localPosition()));
    EXPECT_EQ(bits(made->transform().localEuler()), bits(moved->transform().localEuler()));
    EXPECT_EQ(bits(made->transform().localScale()), bits(moved->transform().localScale()));
    EXPECT_EQ(board->transform().children().back(), &made->transform());
    EXPECT_EQ(made->name(), "skin");
    EXPECT_EQ(made->getComponent<Lifecycle>()->seenAtAwake, 7);
    EXPECT_EQ(engine.templates().instantiateUnder("nothing", board->transform(), at), nullptr);
}

// Each input makes a marker and drops the last, as a tap on the board does: a handful between two
// frames keep their objects to the end of the frame; a flood (a script's taps with no wait) has
// them go as it comes, so that every input's hit test does not walk all the ones before.
TEST_F(SceneTest, ObjectsDestroyedByAFloodOfInputsGoBeforeThePileGrows) {
    GameObject* marker = nullptr;
    engine.input().onPointerEvent = [&](Input::PointerKind, Vec2, GameObject*) {
        if (marker) scene().destroy(marker);
        marker = scene().createObject("marker");
    };
    const auto inputs = [&](int n) {
        for (int i = 0; i < n; ++i) engine.input().pointerDown({1, 1});
        engine.input().deliverPointerEvents(engine);
    };
    inputs(3);
    EXPECT_EQ(scene().objects().size(), 3u) << "a frame's few inputs keep the end of the frame as it is";
    EXPECT_EQ(scene().destroysPending(), 2u);
    backend.step();
    EXPECT_EQ(scene().objects().size(), 1u);
    inputs(10000);
    EXPECT_LE(scene().objects().size(), 70u);
    backend.step();
    EXPECT_EQ(scene().objects().size(), 1u);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    auto* parent = scene().createObject("p");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotationZ(90);
    parent->transform().setLocalScale({2, 2, 1});
    auto* child = scene().createObject("c", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
    const Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    child->transform().setParent(nullptr);  // keeps its place in the world
    EXPECT_NEAR(child->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);
}

TEST_F(SceneTest, PointerIsRoutedToCollidersThroughTheRolledCamera) {
    auto* cam = scene().createObject("Camera")->addComponent<Camera>();
    cam->orthographicSize = 5;
    auto* left = make("left");
    left->gameObject().transform().setLocalPosition({-2, 0, 0});
    left->gameObject().addComponent<BoxCollider>();
    auto* right = make("right");
    right->gameObject().transform().setLocalPosition({2, 0, 0});
    right->gameObject().addComponent<BoxCollider>();
    backend.step();
    events.clear();

    // With the view rolled half a turn, the left half of the screen shows the right of the world.
    cam->setRoll(180);
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    const float ppu = cam->pixelsPerUnit();
    engine.input().pointerDown({w / 2 - 2 * ppu, h / 2});
    engine.input().pointerMove({w / 2 + 2 * ppu, h / 2});
    engine.input().pointerUp({w / 2 + 2 * ppu, h / 2});
    engine.input().route(engine);
    std::erase_if(events, [](const std::string& e) { return e.ends_with("update") || e.ends_with("fixed"); });
    EXPECT_EQ(events, (std::vector<std::string>{"right:down", "left:enter"}));  // released elsewhere: no click

    events.clear();
    backend.press(right->gameObject());
    backend.release();
    EXPECT_EQ(events, (std::vector<std::string>{"right:down", "right:click"}));
    EXPECT_FALSE(engine.input().pointerHeld());
}

// The hit test places each box from its parents' turn, scale and place: a box turned a quarter by
// its parent covers the turned area only; the nearest of two boxes wins, its depth scaled with it;
// a box under a hidden parent takes nothing.
TEST_F(SceneTest, AHitFindsTheNearestBoxThroughTurnedAndScaledParents) {
    auto* cam = scene().createObject("Camera")->addComponent<Camera>();
    cam->orthographicSize = 5;
    auto* turned = scene().createObject("turned");
    turned->transform().setLocalRotationZ(90);
    turned->transform().setLocalScale({2, 2, 1});
    auto* tall = scene().createObject("tall", &turned->transform());
    tall->transform().setLocalPosition({1, 0, 0});  // at (0, 2) in the world, 1 wide and 2 high there
    tall->addComponent<BoxCollider>()->setSize({1, 0.5f});
    auto* deep = scene().createObject("deep");
    deep->transform().setLocalPosition({3, -2, 0});
    deep->transform().setLocalScale({1, 1, 4});
    deep->addComponent<BoxCollider>()->depth = 0.5f;  // 2 behind once scaled
    auto* front = scene().createObject("front");
    front->transform().setLocalPosition({3, -2, 1});
    front->addComponent<BoxCollider>();
    auto* hidden = scene().createObject("hidden");
    auto* underHidden = scene().createObject("underHidden", &hidden->transform());
    underHidden->transform().setLocalPosition({-3, -3, 0});
    underHidden->addComponent<BoxCollider>();
    hidden->setActive(false);
    backend.step();

    const struct {
        Vec3 at;
        const char* hit;  // null: nothing
    } cases[] = {{{0.4f, 2.9f, 0}, "tall"}, {{0, 1.2f, 0}, "tall"}, {{0.9f, 2, 0}, nullptr}, {{0, 3.4f, 0}, nullptr},
                 {{3.2f, -2.3f, 0}, "front"}, {{-3, -3, 0}, nullptr}};
    std::vector<Vec2> points;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        points.push_back(cam->worldToScreen(c.at));
        const GameObject* got = Input::hit(engine, points.back());
        EXPECT_EQ(got ? got->name() : "nothing", c.hit ? c.hit : "nothing");
    }
    // All the points in one pass find the same.
    const std::vector<GameObject*> each = Input::hitEach(engine, points);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(each[i], Input::hit(engine, points[i])) << i;
    const Vec3 p = front->transform().localPosition();
    front->transform().setLocalPosition({p.x, p.y, 3});  // now behind the deep box's scaled depth of 2
    EXPECT_EQ(Input::hit(engine, cam->worldToScreen({3.2f, -2.3f, 0}))->name(), "deep");
}

TEST_F(SceneTest, SceneLoadsReplaceTheActiveSceneAndKeepMarkedObjects) {
    int built = 0;
    engine.scenes().add("Start", 0, [&](Scene& s) {
        ++built;
        s.createObject("menu");
    });
    engine.scenes().addRange(1, 1500, [](int i) { return "Level " + std::to_string(i); },
                             [&](Scene& s) { s.createObject("level " + std::to_string(s.buildIndex())); });
    EXPECT_FALSE(engine.scenes().load("Nowhere"));
    EXPECT_TRUE(engine.log().contains("Scene not found: Nowhere"));

    engine.scenes().load("Start");
    EXPECT_EQ(engine.scenes().activeBuildIndex(), -1);  // takes effect at the end of the frame
    backend.step();
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    auto* keeper = scene().createObject("ads");
    engine.scenes().keepAcrossLoads(*keeper);

    auto progress = engine.scenes().loadAsync(101);
    ASSERT_TRUE(progress);
    backend.step();
    EXPECT_FALSE(progress->isDone);
    backend.step();
    EXPECT_TRUE(progress->isDone);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 101);
    EXPECT_EQ(scene().name(), "Level 101");
    EXPECT_NE(scene().find("level 101"), nullptr);
    EXPECT_EQ(scene().find("menu"), nullptr);
    EXPECT_NE(engine.persistentScene().find("ads"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST(RandomTest, RangesStayInBoundsAndSeedsRepeat) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        ASSERT_EQ(v, b.range(3, 7));
        const float f = a.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        b.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
