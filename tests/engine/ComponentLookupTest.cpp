#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

struct Part : Component {};
struct Wheel : Part {};
struct SpareWheel final : Wheel {};
struct Other : Component {};
// A base ahead of Component, so that the component sits away from the start of the object.
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};
struct LabelledPart : Labelled, Part {};

template <int N>
struct Numbered : Component {};

struct ComponentLookupTest : ::testing::Test {
    Engine engine;
    HeadlessBackend backend{engine};
    Scene& scene() { return engine.activeScene(); }
};

// The lookup answers as a walk with dynamic_cast would: the first component that is a T, whatever
// else the object holds and whatever other types were asked for before.
TEST_F(ComponentLookupTest, FindsTheFirstComponentThatIsOfTheTypeOrDerivedFromIt) {
    GameObject* car = scene().createObject("car");
    auto* other = car->addComponent<Other>();
    auto* wheel = car->addComponent<Wheel>();
    auto* spare = car->addComponent<SpareWheel>();
    auto* part = car->addComponent<Part>();
    auto* labelled = car->addComponent<LabelledPart>();
    GameObject* bare = scene().createObject("bare");
    bare->addComponent<Other>();

    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first kept
        EXPECT_EQ(car->getComponent<Component>(), other);
        EXPECT_EQ(car->getComponent<Part>(), wheel);
        EXPECT_EQ(car->getComponent<Wheel>(), wheel);
        EXPECT_EQ(car->getComponent<SpareWheel>(), spare);
        EXPECT_EQ(car->getComponent<LabelledPart>(), labelled);
        EXPECT_EQ(car->getComponent<LabelledPart>()->label, 7);
        EXPECT_EQ(car->getComponents<Part>(), (std::vector<Part*>{wheel, spare, part, labelled}));
        EXPECT_EQ(car->getComponents<Wheel>(), (std::vector<Wheel*>{wheel, spare}));
        EXPECT_EQ(bare->getComponent<Part>(), nullptr);
        EXPECT_TRUE(bare->getComponents<Wheel>().empty());
    }
    EXPECT_EQ(componentAs<Part>(nullptr), nullptr);
}

TEST_F(ComponentLookupTest, DisabledComponentsAndThoseAddedLaterAreFoundAsBefore) {
    GameObject* car = scene().createObject("car");
    auto* first = car->addComponent<Part>();
    EXPECT_EQ(car->getComponent<Wheel>(), nullptr);
    auto* wheel = car->addComponent<Wheel>();
    EXPECT_EQ(car->getComponent<Wheel>(), wheel);
    wheel->setEnabled(false);
    EXPECT_EQ(car->getComponent<Wheel>(), wheel);
    const std::shared_ptr<GameObject> kept = car->shared_from_this();
    scene().destroy(car);
    backend.step(1);
    // Gone from the scene, the object still answers whoever holds it.
    ASSERT_TRUE(kept->isDestroyed());
    EXPECT_EQ(kept->getComponent<Part>(), first);
    EXPECT_EQ(kept->getComponent<Wheel>(), wheel);
}

TEST_F(ComponentLookupTest, AnObjectOfMoreTypesThanAreKeptIsStillAnsweredRightly) {
    GameObject* crowd = scene().createObject("crowd");
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (crowd->addComponent<Numbered<N>>(), ...);
    }(std::make_integer_sequence<int, 90>{});
    auto* last = crowd->addComponent<Wheel>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(crowd->getComponent<Wheel>(), last);
        EXPECT_EQ(crowd->getComponent<Numbered<89>>(), crowd->components()[89].get());
        EXPECT_EQ(crowd->getComponent<Other>(), nullptr);
    }
}

}  // namespace
