/*
 * Lays out widgets on a 540x960 or 540x1920 screen and plays pointer input through engine frames
 * to check where rects land and how buttons, toggles and scroll views respond. Widgets hang under
 * one canvas whose unit grows with the screen height, with y up in layout and down on the screen.
 * Input tests set the pointer state, run a frame so the widgets can react, and then read
 * positions, flags and callback counts. The button and scroll fixtures build on the common one.
 * Sprite painting is tested by itself, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so the expected rects must be worked out
// exactly, not rounded.
void expectRect(const Rect& r, Rect want) {
    EXPECT_FLOAT_EQ(r.x, want.x);
    EXPECT_FLOAT_EQ(r.y, want.y);
    EXPECT_FLOAT_EQ(r.w, want.w);
    EXPECT_FLOAT_EQ(r.h, want.h);
}

struct UiTest : ::testing::Test {
    Engine eng;
    GameObject* canvas = nullptr;

    UiTest() {
        canvas = eng.activeScene().createObject("Canvas");
        canvas->addComponent<Canvas>();  // reference height 960: 1 unit = 1 pixel on a 540x960 screen
        canvas->addComponent<RectTransform>();  // left at its 100x100 default: the root must still cover the screen
    }
    // Without a parent the widget goes directly under the canvas. Left as created, it is a 100x100
    // box centred in its parent, which several tests rely on.
    RectTransform* widget(const std::string& name, Transform* parent = nullptr) {
        auto* o = eng.activeScene().createObject(name, parent ? parent : &canvas->transform());
        return o->addComponent<RectTransform>();
    }
    // Press and release fall in separate frames, so that the widgets see the pointer held down
    // before it goes up.
    void tap(Vec2 down, Vec2 up) {
        eng.input().pointerDown(down);
        eng.frame(1 / 60.0);
        eng.input().pointerUp(up);
        eng.frame(1 / 60.0);
    }
};

TEST_F(UiTest, AnchorsPivotAndStretchPlaceRectsOnScreen) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;  // on the 540x960 screen, y down
    };
    // Bottom left: the lower edge sits 20 above the screen's bottom, at 940, and the box is 40
    // high, so its top is at 900. For the band, the size is added to the anchored span: 540 - 20 =
    // 520 wide, and its centre is at 480 - 100 = 380, so the top is at 340.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {220, 430, 100, 100}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {10, 900, 50, 40}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {430, 20, 100, 50}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {60, 40}, {270, 480, 60, 40}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"band with margins", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-20, 80}, {10, 340, 520, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = widget(c.what);
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        // Read without running a frame, so the rect has to follow from the current fields at the
        // moment of asking.
        expectRect(rt->screenRect(), c.want);
    }
    auto* filled = widget("filled");
    filled->anchoredPosition = {30, 30};
    // Has to discard the offset set above and the default size as well, or the rect would not
    // match the screen.
    filled->stretch();
    expectRect(filled->screenRect(), {0, 0, 540, 960});
}

TEST_F(UiTest, CanvasScalesReferenceUnitsToTheScreenHeight) {
    eng.setScreenSize(540, 1920);
    // 1920 / 960 = 2. The width stays 540, so height alone sets the scale.
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 2);
    auto* rt = widget("box");
    rt->anchoredPosition = {10, -10};
    // The centre moves 20 pixels right and, as y points up in layout, 20 down, to (290, 980). Half
    // of 200 off each gives (190, 880).
    expectRect(rt->screenRect(), {190, 880, 200, 200});
    EXPECT_EQ(rt->pixelsPerUnit(), (Vec2{2, 2}));
    EXPECT_EQ(rt->canvas(), canvas->getComponent<Canvas>());
}

TEST_F(UiTest, NestedRectsFollowTheirParentAndScaleAboutThePivot) {
    auto* panel = widget("panel");
    panel->setAnchors({0, 0}, {0, 0});
    panel->pivot = {0, 0};
    panel->anchoredPosition = {100, 100};
    panel->sizeDelta = {200, 200};
    auto* corner = widget("corner", &panel->transform());
    corner->setAnchors({1, 1}, {1, 1});
    corner->pivot = {1, 1};
    corner->sizeDelta = {50, 50};
    // The panel covers x 100 to 300 and y 660 to 860 on the screen; the child's top right corner
    // is pinned to the panel's.
    expectRect(corner->screenRect(), {250, 660, 50, 50});

    // The panel grows from its bottom-left pivot and carries the child along, size included.
    panel->transform().setLocalScale({2, 2, 1});
    // The bottom left corner stays at (100, 860), so doubling 200 to 400 moves the top up to 460.
    expectRect(panel->screenRect(), {100, 460, 400, 400});
    expectRect(corner->screenRect(), {400, 460, 100, 100});
    // The canvas scale is 1 here; the 2 comes from the panel, so the scales of parents count too.
    EXPECT_EQ(corner->pixelsPerUnit(), (Vec2{2, 2}));

    // A centred pivot shrinks towards the middle.
    auto* badge = widget("badge");
    badge->transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(badge->screenRect(), {245, 455, 50, 50});
}

struct ButtonTest : UiTest {
    Button* button = nullptr;
    int clicks = 0;
    ButtonTest() {
        // Created without widget(), so no RectTransform is added by hand. The taps rely on the
        // default centred 100x100 box, which contains centre and leaves outside well clear.
        auto* o = eng.activeScene().createObject("Play", &canvas->transform());
        o->addComponent<Image>();
        button = o->addComponent<Button>();
        button->addListener([this] { ++clicks; });
    }
    static constexpr Vec2 centre{270, 480}, outside{270, 100};
};

TEST_F(ButtonTest, TapClicksOnlyWhenReleasedOverAnInteractableButton) {
    // Stops the test at once on failure: a press that can't hit the button would make the checks
    // below meaningless.
    ASSERT_TRUE(button->gameObject().getComponent<RectTransform>()->raycastTarget);

    eng.input().pointerDown(centre);
    eng.frame(1 / 60.0);
    EXPECT_TRUE(button->pressedNow());
    eng.input().pointerUp(centre);
    eng.frame(1 / 60.0);
    EXPECT_FALSE(button->pressedNow());
    EXPECT_EQ(clicks, 1);

    // The press starts on the button, so the release point alone decides that this is no click.
    tap(centre, outside);
    EXPECT_EQ(clicks, 1) << "released elsewhere";

    button->interactable = false;
    tap(centre, centre);
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_FALSE(button->pressedNow());
}

TEST_F(ButtonTest, ActionsMayChangeTheListenersWhileTheyRun) {
    int later = 0;
    // Placed in front of the counting listener, so the list is emptied before that one has had its
    // turn.
    button->onClick.insert(button->onClick.begin(), [this, &later] {
        // Also drops the stored copy of the action now running, so a tap must work from its own
        // copy of the list.
        button->onClick.clear();
        button->addListener([&later] { ++later; });
    });
    tap(centre, centre);
    EXPECT_EQ(clicks, 1) << "the listeners of this tap all run";
    EXPECT_EQ(later, 0);
    // The second tap finds just the listener added during the first, so clicks stays at 1.
    tap(centre, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(UiTest, ToggleFlipsOnTapAndNotifiesChangesOnly) {
    auto* o = eng.activeScene().createObject("Sound", &canvas->transform());
    auto* toggle = o->addComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.push_back([&](bool on) { heard.push_back(on); });

    tap({270, 480}, {270, 480});
    EXPECT_TRUE(toggle->isOn());
    tap({270, 480}, {270, 480});
    EXPECT_FALSE(toggle->isOn());
    // It is already off, so nothing changes and nothing may be reported.
    toggle->setIsOn(false);
    // A real change, but the second argument suppresses the notice, which is why heard ends with
    // just the two taps.
    toggle->setIsOn(true, false);
    EXPECT_TRUE(toggle->isOn());
    toggle->interactable = false;
    tap({270, 480}, {270, 480});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// A vertical list: a 200x300 unit viewport in the middle of the screen, with 900 units of content
// hanging from its top. The screen is twice the reference height, so a unit is two pixels.
struct ScrollTest : UiTest {
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    ScrollTest() {
        eng.setScreenSize(540, 1920);
        auto* viewport = widget("List");
        viewport->sizeDelta = {200, 300};
        view = viewport->gameObject().addComponent<ScrollView>();
        view->horizontal = false;
        view->vertical = true;
        content = widget("Content", &viewport->transform());
        // Anchored along the viewport's top edge with the pivot at the top, so anchoredPosition.y
        // is the number of units scrolled, from 0 to 900 - 300 = 600. A size of 0 across means the
        // viewport's full width.
        content->setAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 900};
        view->content = content;
    }
    // The middle of the screen, which is inside the viewport: that covers x 70 to 470 and y 660 to
    // 1260 in pixels.
    static constexpr Vec2 start{270, 960};
    // Presses in the viewport and moves by `delta` screen pixels in `steps` frames, holding on.
    void drag(Vec2 delta, int steps = 1) {
        // The press gets a frame of its own, so the movement is measured from start.
        eng.input().pointerDown(start);
        eng.frame(1 / 60.0);
        for (int i = 1; i <= steps; ++i) {
            // Even shares of the way: 120 pixels in 6 steps is 20 a frame, and the last step lands
            // exactly on start + delta.
            eng.input().pointerMove(start + delta * (static_cast<float>(i) / steps));
            eng.frame(1 / 60.0);
        }
    }
    void release() {
        // Lets go where the pointer already is, so the release adds no movement.
        eng.input().pointerUp(eng.input().pointerPosition());
        eng.frame(1 / 60.0);
    }
};

TEST_F(ScrollTest, DragMovesContentInReferenceUnitsOnTheEnabledAxis) {
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 0);
    drag({30, -200});  // up the screen, and sideways on the locked axis
    EXPECT_TRUE(view->dragging());
    // 200 pixels up the screen are 100 units, and the content moves up with the finger.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
    EXPECT_NEAR(view->normalizedPosition().y, 100.0f / 600, 1e-5);
    release();
    EXPECT_FALSE(view->dragging());
}

TEST_F(ScrollTest, ContentStaysWithinItsRange) {
    drag({0, 300});  // pulling down past the start
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    release();
    // 2500 units, far more than the 600 there are to scroll.
    drag({0, -5000});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);
    release();

    std::vector<float> heard;
    view->onValueChanged = [&](Vec2 p) { heard.push_back(p.y); };
    view->setNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 150);
    view->setNormalizedPosition({0, 7});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
    // The callback receives the clamped position: 1, not the 7 asked for.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));
}

TEST_F(ScrollTest, DraggingOnAnItemScrollsTheListAndTapsStillClick) {
    auto* item = widget("Level 1", &content->transform());
    // As large as the whole content, so start lies on the item however far the list has scrolled.
    item->sizeDelta = {200, 900};
    item->gameObject().addComponent<Image>();
    int clicks = 0;
    item->gameObject().addComponent<Button>()->addListener([&] { ++clicks; });

    drag({0, -200});
    release();
    EXPECT_GT(content->anchoredPosition.y, 0) << "the press on the item reached the list";
    EXPECT_EQ(clicks, 0) << "a drag is not a tap";

    tap(start, start);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ReleasedContentGlidesSlowerAndSlowerThenStops) {
    // Moves 10 units in each of six frames, which gives the content a speed to glide with after
    // the release.
    drag({0, -120}, 6);
    release();
    // A huge first value lets the first glide step pass the comparison below.
    float last = content->anchoredPosition.y, lastStep = 1e9f;
    int frames = 0;
    // The frame limit turns a glide that never ends into a failed velocity check instead of a
    // hang.
    for (; frames < 600 && (view->velocity.y != 0); ++frames) {
        eng.frame(1 / 60.0);
        const float step = content->anchoredPosition.y - last;
        EXPECT_GT(step, 0);
        EXPECT_LE(step, lastStep);
        last = content->anchoredPosition.y;
        lastStep = step;
    }
    EXPECT_GT(frames, 1);
    EXPECT_GT(last, 60) << "glided on past the 60 units dragged";
    EXPECT_EQ(view->velocity.y, 0);
    // One more frame at zero velocity shows that the content really rests.
    eng.frame(1 / 60.0);
    EXPECT_EQ(content->anchoredPosition.y, last);

    // A glide towards the end stops there.
    drag({0, -900}, 3);
    release();
    for (int i = 0; i < 300; ++i) eng.frame(1 / 60.0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
}

TEST_F(ScrollTest, WithoutInertiaTheContentStopsWhereTheFingerLetGoAndUnclampedItGoesPastItsEnds) {
    std::vector<bool> drags;
    view->onDragChanged = [&](bool dragging) { drags.push_back(dragging); };
    view->inertia = false;
    drag({0, -120}, 6);
    release();
    const float stopped = content->anchoredPosition.y;
    for (int i = 0; i < 30; ++i) eng.frame(1 / 60.0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, stopped);
    EXPECT_EQ(view->velocity.y, 0);
    // One notice when the drag begins and one when it ends, not one for each of the six frames.
    EXPECT_EQ(drags, (std::vector<bool>{true, false}));

    view->clamped = false;
    // Dragging 120 pixels up left the content at 60 units, so this takes it to -90, where a
    // clamped view would have stopped at 0.
    drag({0, 300});
    release();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, stopped - 150) << "300 pixels are 150 units on this screen";
}

TEST_F(UiTest, GridLayoutFillsRowsFromTheTopLeftCentredInItsRect) {
    auto* grid = widget("Grid");
    grid->sizeDelta = {400, 400};
    auto* layout = grid->gameObject().addComponent<GridLayout>();
    layout->columns = 3;
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    std::vector<RectTransform*> cells;
    // Four cells for three columns, so the last one has to open a second row.
    for (int i = 0; i < 4; ++i) cells.push_back(widget("Cell " + std::to_string(i), &grid->transform()));
    // Gives the layout its turn to place the cells before they are read.
    eng.frame(1 / 60.0);
    // Three cells wide (320) and two rows high (120), centred on the grid's centre (270, 480).
    expectRect(cells[0]->screenRect(), {110, 420, 100, 50});
    // Two columns on from the first: 110 + 2 * (100 + 10) = 330.
    expectRect(cells[2]->screenRect(), {330, 420, 100, 50});
    // One row down, 420 + 50 + 20 = 490. A lone cell in the last row starts at the left and isn't
    // centred.
    expectRect(cells[3]->screenRect(), {110, 490, 100, 50});
}

TEST(SpritesTest, PaintsKnownSpritesIntoSizedBitmaps) {
    Sprites sprites;
    int calls = 0;
    sprites.add("dot", [&](Bitmap& b) {
        ++calls;
        // Touches the last pixel, which exists only in a bitmap with some size, so paint() must
        // turn away an empty one before calling this.
        b.at(b.width - 1, b.height - 1) = 0xff00ff00;
    });
    Bitmap none;
    EXPECT_FALSE(sprites.paint("dot", none));
    Bitmap unknown(2, 2);
    EXPECT_FALSE(sprites.paint("star", unknown));
    // Neither refusal, for the empty bitmap or for the unknown name, may reach a painter.
    EXPECT_EQ(calls, 0);
    Bitmap out(3, 2);
    EXPECT_TRUE(sprites.paint("dot", out));
    EXPECT_EQ(out.at(2, 1), 0xff00ff00u);
    EXPECT_EQ(calls, 1);
}

}  // namespace
