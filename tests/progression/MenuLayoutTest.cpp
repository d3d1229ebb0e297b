// The menus fit every portrait screen from 9:21 to 3:4, and a landscape window: each button that
// shows lies on the screen and over no other button.
#include <functional>
#include <vector>

#include "tests/progression/MenuScene.h"

namespace {

using menustest::MenuScene;

// One window size in pixels, as setScreenSize takes it.
struct Screen {
    int width, height;
};
// These reduce to 9:21, 9:16 and 3:4 upright and 16:9 across, so both portrait extremes are
// measured. A size added here runs through both tests below.
constexpr Screen screens[] = {{540, 1260}, {540, 960}, {720, 960}, {1280, 720}};

// Half a pixel of slack absorbs float rounding in the layout: on a screen 540 wide a right edge at
// 540.4 passes and one at 540.6 fails.
bool inside(const engine::Rect& r, const engine::Rect& area) {
    constexpr float slack = 0.5f;
    return r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.w <= area.x + area.w + slack &&
           r.y + r.h <= area.y + area.h + slack;
}
// The comparisons are strict, so buttons that merely share an edge do not overlap: one spanning 0
// to 100 and one starting at 100 give 100 < 100, which is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct MenuLayout : ::testing::Test {
    // `check` runs on the scene opened afresh on each screen.
    static void onEveryScreen(const std::string& scene, const std::function<void(MenuScene&)>& check) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            // Each size gets its own engine, because a check changes state: the main menu's
            // accepts the policy and moves the clock, yet expects the privacy panel again at the
            // next size.
            MenuScene menu;
            // Set before the scene loads, so the menu is laid out at this size from its first
            // frame.
            menu.engine.setScreenSize(s.width, s.height);
            menu.open(scene);
            check(menu);
        }
    }
    // The buttons shown on top: those of the last open dialog when one is open.
    static void expectButtonsFit(MenuScene& menu, const std::vector<std::string>& names) {
        const engine::Rect screen{0, 0, static_cast<float>(menu.engine.screenWidth()), static_cast<float>(menu.engine.screenHeight())};
        // Holds the rectangles already passed in this call. Each new one is compared with those
        // before it, which covers each pair once: eight buttons make 28 comparisons.
        std::vector<std::pair<std::string, engine::Rect>> placed;
        for (const auto& name : names) {
            // A hidden button ends this helper but not the test, since ASSERT returns from the
            // function it stands in; the caller goes on with its next tap.
            ASSERT_TRUE(menu.shown(name)) << name;
            const engine::Rect r = menu.require(name).getComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(inside(r, screen)) << name << " leaves the screen";
            for (const auto& [other, rect] : placed) EXPECT_FALSE(overlap(r, rect)) << name << " lies over " << other;
            placed.emplace_back(name, r);
        }
    }
};

TEST_F(MenuLayout, TheMainMenuAndItsDialogsFitEveryScreen) {
    onEveryScreen("Start", [](MenuScene& menu) {
        expectButtonsFit(menu, {"Read Policy Button", "Privacy Toggle", "Accept Button"});
        // The panel covers the menu and Accept waits for the toggle, so this order is needed to
        // reach the buttons below.
        menu.tap("Privacy Toggle");
        menu.tap("Accept Button");
        expectButtonsFit(menu, {"Back Button", "Coins Button", "Play Button", "Shop Button", "Rate Button",
                                "More Games Button", "Privacy Policy Button", "Daily Reward Button"});
        menu.tap("Daily Reward Button");
        expectButtonsFit(menu, {"Daily Reward Close Button"});
        // The Claim Button is asked for after the clock has moved on and frames have run; the
        // check before this expects just the close button.
        menu.engine.wallClock().move(23);
        menu.backend.advance(5);
        expectButtonsFit(menu, {"Claim Button", "Daily Reward Close Button"});
        // The seven rewards are measured against the dialog's frame, a tighter bound than the
        // screen.
        for (int day = 1; day <= 7; ++day) {
            const std::string name = "Reward " + std::to_string(day);
            EXPECT_TRUE(inside(menu.require(name).getComponent<engine::RectTransform>()->screenRect(),
                               menu.require("Daily Reward Frame").getComponent<engine::RectTransform>()->screenRect()))
                << name;
        }
        // Dialogs are closed before the next button is tapped, because a tap lands on a screen
        // position and goes to whatever lies on top there.
        menu.tap("Daily Reward Close Button");
        menu.tap("Coins Button");
        expectButtonsFit(menu, {"coins200 Button", "coins420 Button", "coins900 Button", "coins2000 Button",
                                "coins12000 Button", "coins75000 Button", "Coin Menu Close Button"});
        menu.tap("Coin Menu Close Button");
        menu.tap("Shop Button");
        expectButtonsFit(menu, {"Shop Close Button", "Coins Button"});
        menu.tap("Shop Close Button");

        // The first row of worlds shows whole in the list; the list scrolls to the others.
        menu.tap("Play Button");
        expectButtonsFit(menu, {"Back Button", "Coins Button", "Maps 1 Button", "Maps 2 Button", "Maps 3 Button"});
        const engine::Rect list = menu.require("World List").getComponent<engine::RectTransform>()->screenRect();
        // The outer two cards of the row stand for its full width.
        for (const char* card : {"Maps 1 Button", "Maps 3 Button"})
            EXPECT_TRUE(inside(menu.require(card).getComponent<engine::RectTransform>()->screenRect(), list)) << card;
    });
}

TEST_F(MenuLayout, TheLevelSelectsShownPageFitsEveryScreen) {
    onEveryScreen("Maps 1", [](MenuScene& menu) {
        menu.backend.advance(1);  // the middle page has grown to its size
        std::vector<std::string> names{"Back Button"};
        // The hundred levels fill five pages of twenty, so these are the whole first page; locked
        // levels still show their button and count too.
        for (int n = 1; n <= 20; ++n) names.push_back("Level " + std::to_string(n) + " Button");
        expectButtonsFit(menu, names);
        const engine::Rect title = menu.require("Title").getComponent<engine::RectTransform>()->screenRect();
        // The title is no button, so it is not in the list above and gets its own comparison with
        // the one button beside it.
        EXPECT_FALSE(overlap(title, menu.require("Back Button").getComponent<engine::RectTransform>()->screenRect()));
    });
}

}  // namespace
