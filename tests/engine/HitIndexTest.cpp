#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// A box under a parent at (1, 0) in front of a wide box behind it, a bare object and a hidden box
// in front of both, seen by a camera five units high.
struct HitWorld {
    Engine engine;
    HeadlessBackend backend{engine};
    Camera* camera;
    GameObject *board, *near, *back, *bare, *hidden;
    HitWorld() {
        Scene& s = engine.activeScene();
        camera = s.createObject("Camera")->addComponent<Camera>();
        board = s.createObject("board");
        near = s.createObject("near", &board->transform());
        near->transform().setLocalPosition({1, 0, 0});
        near->addComponent<BoxCollider>();
        back = s.createObject("back");
        back->transform().setLocalPosition({1, 0, 5});
        back->addComponent<BoxCollider>()->setSize({3, 3});
        bare = s.createObject("bare");
        bare->transform().setLocalPosition({1, 0, -2});
        hidden = s.createObject("hidden");
        hidden->transform().setLocalPosition({1, 0, -3});
        hidden->addComponent<BoxCollider>();
        hidden->setActive(false);
        backend.step();
    }
    std::string hitAt(Vec2 screen) {
        const GameObject* o = Input::hit(engine, screen);
        return o ? o->name() : "nothing";
    }
};

}  // namespace

// What the hit test keeps from one hit to the next never hides a change made in between: each change
// to a fresh world after a first hit shows in the next hit at the same screen point (the world's
// (1, 0) unless said), and over the whole view every hit matches one worked out from scratch.
TEST(HitIndex, AHitSeesWhatChangedSinceTheLastHit) {
    const struct {
        const char* change;
        std::function<void(HitWorld&)> apply;
        const char* hit;
        Vec3 at = {1, 0, 0};
    } cases[] = {
        {"nothing", [](HitWorld&) {}, "near"},
        {"the box moved", [](HitWorld& w) { w.near->transform().setLocalPosition({3, 0, 0}); }, "back"},
        {"its parent moved", [](HitWorld& w) { w.board->transform().setLocalPosition({2, 0, 0}); }, "back"},
        {"its parent turned", [](HitWorld& w) { w.board->transform().setLocalRotationZ(90); }, "back"},
        {"its parent shrank", [](HitWorld& w) { w.board->transform().setLocalScale({0.5f, 0.5f, 1}); }, "back"},
        {"its parent flattened", [](HitWorld& w) { w.board->transform().setLocalScale({0, 1, 1}); }, "near"},
        {"the box switched off", [](HitWorld& w) { w.near->boxCollider()->setEnabled(false); }, "back"},
        {"the box hidden", [](HitWorld& w) { w.near->setActive(false); }, "back"},
        {"its parent hidden", [](HitWorld& w) { w.board->setActive(false); }, "back"},
        {"the box's offset", [](HitWorld& w) { w.near->boxCollider()->setOffset({1, 0}); }, "back"},
        {"the box's size", [](HitWorld& w) { w.near->boxCollider()->setSize({0.2f, 0.2f}); }, "back", {1.3f, 0, 0}},
        {"the box's depth", [](HitWorld& w) { w.near->boxCollider()->depth = 6; }, "back"},
        {"a box added", [](HitWorld& w) { w.bare->addComponent<BoxCollider>(); }, "bare"},
        {"an object made", [](HitWorld& w) {
             auto* made = w.engine.activeScene().createObject("made");
             made->transform().setLocalPosition({1, 0, -4});
             made->addComponent<BoxCollider>();
         }, "made"},
        {"a hidden box shown", [](HitWorld& w) { w.hidden->setActive(true); }, "hidden"},
        {"the box reparented", [](HitWorld& w) { w.near->transform().setParent(&w.bare->transform(), false); }, "back"},
        {"the box destroyed", [](HitWorld& w) {
             w.engine.activeScene().destroy(w.near);
             w.backend.step();
         }, "back"},
        {"the camera moved", [](HitWorld& w) { 
             Transform& t = w.camera->transform();
             t.setLocalPosition({-1, t.localPosition().y, t.localPosition().z});
          }, "back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        HitWorld w;
        const Vec2 at = w.camera->worldToScreen(c.at);
        std::vector<Vec2> view;
        for (float x = -4; x <= 4; x += 0.25f)
            for (float y = -4; y <= 4; y += 0.25f) view.push_back(w.camera->worldToScreen({x, y, 0}));
        ASSERT_EQ(w.hitAt(at), "near");
        c.apply(w);
        EXPECT_EQ(w.hitAt(at), c.hit);
        std::vector<std::string> kept, fresh;
        for (Vec2 p : view) kept.push_back(w.hitAt(p));
        w.engine.input().shapeChanged();
        for (Vec2 p : view) fresh.push_back(w.hitAt(p));
        EXPECT_EQ(kept, fresh);
    }
}

// A press whose receiver moves its own box away before the slide that follows in the same delivery:
// the slide reaches the box that lies there now.
TEST(HitIndex, ASlideAfterAPressThatMovedTheBoxReachesWhatLiesThereNow) {
    struct Mover : Component {
        std::vector<std::string>* seen = nullptr;
        void onPointerDown() override {
            seen->push_back(gameObject().name() + ":down");
            const Vec3 p = transform().localPosition();
            transform().setLocalPosition({p.x, 3, p.z});
        }
        void onPointerEnter() override { seen->push_back(gameObject().name() + ":enter"); }
    };
    std::vector<std::string> seen;
    HitWorld w;
    w.near->addComponent<Mover>()->seen = &seen;
    w.back->addComponent<Mover>()->seen = &seen;
    const Vec2 at = w.camera->worldToScreen({1, 0, 0});
    w.engine.input().pointerDown(at);
    w.engine.input().pointerMove(at);
    w.engine.input().pointerUp(at);
    w.engine.input().deliverPointerEvents(w.engine);
    EXPECT_EQ(seen, (std::vector<std::string>{"near:down", "back:enter"}));
}

namespace {

// What a walk over every object finds at a world point: the nearest box the pointer can reach, the
// latest drawn among equals.
std::string walkedHit(Engine& engine, Vec3 world) {
    const GameObject* best = nullptr;
    float bestZ = 0;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (const BoxCollider* box = o.boxCollider(); box && box->isActiveAndEnabled() && box->contains(world)) {
            const WorldPlacement place = o.transform().placement();
            const float z = place.position.z + box->depth * place.scale.z;
            if (!best || z <= bestZ) best = &o, bestZ = z;
        }
        for (const Transform* c : o.transform().children()) visit(c->gameObject());
    };
    for (const Scene* s : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& o : s->objects())
            if (!o->transform().parent()) visit(*o);
    return best ? best->name() : "nothing";
}

// Pieces come and go under a board drawn last, as in a play, each change one the index takes in
// without listing again or one it lists again for: made as roots with a box and then moved under
// the board or left as roots drawn after it, made under it and then given a box, hidden and shown,
// switched off, destroyed, moved, moved to another parent and back. After every step, every hit
// over the view finds what a walk over every object finds, ties and all.
void churnPieces(unsigned seed) {
    HitWorld w;
    Scene& scene = w.engine.activeScene();
    GameObject* board = scene.createObject("pieces");
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<GameObject*> pieces;
    int made = 0;
    // Few places, so that boxes often overlap at the same depth and draw order decides.
    const auto place = [&](GameObject& o) {
        o.transform().setLocalPosition({static_cast<float>(pick(3) - 1), static_cast<float>(pick(3) - 1),
                                        static_cast<float>(-pick(2))});
    };
    std::vector<Vec3> view;
    for (float x = -4; x <= 4; x += 0.5f)
        for (float y = -4; y <= 4; y += 0.5f) view.push_back({x, y, 0});
    for (int step = 0; step < 300; ++step) {
        // Roots left after the board are made rarely, as they keep the board from being drawn last.
        constexpr int actions[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7, 8};
        const int action = pieces.empty() ? 0 : actions[pick(static_cast<int>(std::size(actions)))];
        GameObject* piece = pieces.empty() ? nullptr : pieces[static_cast<size_t>(pick(static_cast<int>(pieces.size())))];
        switch (action) {
            case 0:
            case 7: {  // as a template makes it: a root with a box, then moved under the board or left
                GameObject* o = scene.createObject("piece" + std::to_string(made++));
                o->addComponent<BoxCollider>();
                place(*o);
                if (action == 0) o->transform().setParent(&board->transform(), false);
                pieces.push_back(o);
                break;
            }
            case 1: {  // made under the board, then given a box
                GameObject* o = scene.createObject("piece" + std::to_string(made++), &board->transform());
                place(*o);
                o->addComponent<BoxCollider>();
                pieces.push_back(o);
                break;
            }
            case 2:  // hidden, then destroyed at the end of the frame, as a piece's visual goes
                piece->setActive(false);
                scene.destroy(piece);
                std::erase(pieces, piece);
                if (pick(2)) w.backend.step();
                break;
            case 3: piece->setActive(!piece->activeSelf()); break;
            case 4: piece->boxCollider()->setEnabled(!piece->boxCollider()->enabled()); break;
            case 5: place(*piece); break;
            case 6: piece->transform().setParent(pick(2) ? &w.bare->transform() : &board->transform(), false); break;
            case 8: board->transform().setLocalPosition({0.5f * static_cast<float>(pick(3)), 0, 0}); break;
        }
        for (const Vec3& at : view) {
            const Vec2 screen = w.camera->worldToScreen(at);
            const GameObject* hit = Input::hit(w.engine, screen);
            ASSERT_EQ(hit ? hit->name() : "nothing", walkedHit(w.engine, w.camera->screenToWorld(screen)))
                << "step " << step << " action " << action << " at " << at.x << ", " << at.y;
        }
    }
}

}  // namespace

// Three runs of a few hundred such steps.
TEST(HitIndex, PiecesThatComeAndGoAreFoundAsAWalkOverEveryObjectFindsThem) {
    for (const unsigned seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        churnPieces(seed);
        if (HasFatalFailure()) return;
    }
}
