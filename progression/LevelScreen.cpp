/*
 * Builds a level's interface in code: banner, goal counters, booster bar, cloud covers and the
 * pause, lose and win menus. buildLevelScreen lays the objects out from back to front, while the
 * Builder helpers create the pieces and store pointers to those that change later in the UIManager
 * or in a menu's own component. Menu panels start hidden, and their contents are handed to `fill`
 * as callbacks. Apart from the shop button, the listeners just call methods of those components.
 * Creation order matters, since later siblings are meant to cover earlier ones.
 */
#include "progression/LevelScreen.h"

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "progression/BoosterScreen.h"
#include "progression/CoinsMenuPlay.h"
#include "progression/LoseMenu.h"
#include "progression/PauseMenu.h"
#include "progression/SceneComponents.h"
#include "progression/GameData.h"
#include "progression/StoredAmountLabel.h"
#include "progression/UIManager.h"
#include "progression/UiBuilder.h"
#include "progression/WinMenu.h"
#include "rules/Cloud.h"
#include "rules/CloudCoated.h"

using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Vec2;

namespace progression {

namespace {

constexpr float referenceHeight = 1280;
constexpr float referenceWidth = 720;  // the top bar's counters side by side on the narrowest phones
// The generated look (content/ArtUi.cpp): white pictures tinted by these colours.
using look::buttonColour;
using look::buttonSprite;
using look::panelColour;
using look::panelSprite;
using look::tileSprite;
const Color counterColour{0.42f, 0.4f, 0.86f, 0.95f};
constexpr float counterSize = 92;
constexpr float scoreBarWidth = 280;
const Color markColour{1, 1, 1, 1};
const Color cloudColour{1, 1, 1, 0.97f};
constexpr const char* markSprite = "ui.check";
constexpr const char* cloudSprite = "ui.cloud";
constexpr const char* starSprite = "ui.star";
constexpr const char* emptyStarSprite = "ui.star.empty";
constexpr const char* nextIcon = "ui.icon.next";
constexpr const char* retryIcon = "ui.icon.retry";
constexpr const char* homeIcon = "ui.icon.home";
constexpr const char* playIcon = "ui.icon.play";
constexpr const char* pauseIcon = "ui.icon.pause";
constexpr const char* closeIcon = "ui.icon.close";
constexpr const char* coinIcon = "ui.icon.coin";
const Color switchOffColour{0.55f, 0.55f, 0.62f, 1};
const Color offMarkColour{0.92f, 0.25f, 0.3f, 1};

// Adds functions but no data to UiBuilder, so a copy works on the same scene as the original.
// Helpers that take a `Label*&` or `GameObject*&` write the new pointer straight into the caller's
// field, so the field has to exist before the helper is called.
struct Builder : UiBuilder {
    // The mark shown once a goal is met, at the counter's top right, hidden at first.
    GameObject* mark(GameObject& counter) {
        RectTransform* rt = rect("Check", &counter, {1, 1}, {6, 6}, {30, 30});
        image(rt->gameObject(), markColour, markSprite);
        rt->gameObject().setActive(false);
        return &rt->gameObject();
    }
    // A goal counter: a tile with the picture of what it asks for (lying on `cell` when given), or
    // its name in words when it has none, over the count left; the mark once the goal is met.
    GameObject& counter(GameObject* targets, const std::string& name, const std::string& picture,
                        const std::string& cell, const std::string& caption, Label*& text, GameObject*& check) {
        // Each counter is made at the centre of `targets`, whatever its index, so the spacing of
        // the row is not decided here.
        GameObject& tile = centred(name, targets, {0, 0}, {counterSize, counterSize + 8})->gameObject();
        image(tile, counterColour, tileSprite);
        if (picture.empty()) {
            labelObject("Caption", &tile, {0.5f, 1}, {0, -8}, {84, 40}, caption, 24);
        } else {
            // The cell is made before the picture, at the same place and size, so that the picture
            // lies on top of it.
            if (!cell.empty()) decoration("Cell", tile, {0.5f, 1}, {0, -6}, {56, 56}, cell);
            decoration("Picture", tile, {0.5f, 1}, {0, -6}, {56, 56}, picture);
        }
        text = labelObject(name + " Text", &tile, {0.5f, 0}, {0, 2}, {84, 40}, "", 34);
        check = mark(tile);
        return tile;
    }
    // A panel counter stays hidden until its goal is first counted.
    void panelCounter(GameObject* targets, const std::string& name, const std::string& picture, const std::string& cell,
                      const std::string& caption, Label*& text, GameObject*& check) {
        counter(targets, name, picture, cell, caption, text, check).setActive(false);
    }

    // The limit at the left, the score in the middle with the target and the way to the stars on
    // score levels, the level and the pause button at the right.
    void head(GameObject* banner, UIManager& u) {
        u.limitText = labelObject("Limit Text", banner, {0, 1}, {24, -16}, {160, 44}, "Move", 32);
        u.countLimitLeft = labelObject("Count Limit Left", banner, {0, 1}, {24, -62}, {160, 90}, "", 64);
        u.score = labelObject("Score", banner, {0.5f, 1}, {0, -14}, {300, 64}, "0", 56);
        GameObject& target = rect("Score Target Group", banner, {0.5f, 1}, {0, -84}, {300, 76})->gameObject();
        labelObject("Score Target Caption", &target, {0.5f, 1}, {-82, 0}, {150, 36}, "Target", 28)->align =
            engine::TextAlign::Right;
        u.scoreTarget = labelObject("Score Target", &target, {0.5f, 1}, {87, 0}, {150, 36}, "", 30);
        u.scoreTarget->align = engine::TextAlign::Left;
        GameObject& bar = rect("Score Bar", &target, {0.5f, 0}, {0, 12}, {scoreBarWidth, 16})->gameObject();
        image(bar, Color{0.12f, 0.1f, 0.32f, 0.9f}, tileSprite);
        // The fill starts with no width at the bar's left edge. The pointer kept in UIManager is
        // its RectTransform, because progress is shown by changing the rectangle; the full length
        // is scoreBarWidth.
        u.scoreBarFill = rect("Score Bar Fill", &bar, {0, 0.5f}, {0, 0}, {0, 16});
        image(u.scoreBarFill->gameObject(), Color{1, 0.8f, 0.25f, 1}, tileSprite);
        for (size_t i = 0; i < u.scoreStars.size(); ++i) {
            GameObject& star = rect("Score Star " + std::to_string(i + 1), &bar, {0, 0.5f}, {0, 0}, {30, 30})->gameObject();
            // A centred pivot makes the star's x along the bar mark its middle rather than its
            // edge. All the stars are made at x = 0 here, since their places depend on the level's
            // score thresholds, which this function is not given.
            star.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
            image(star, markColour, emptyStarSprite, false);
            // The reached star is a child of the empty one and has the same size. Switching it on
            // covers the empty star, and switching it off uncovers it again, so the empty star
            // needs no switching.
            u.scoreStars[i] = &icon(star, "Reached", {0, 0}, 30, starSprite);
            u.scoreStars[i]->setActive(false);
        }
        u.levelText = labelObject("Level Text", banner, {1, 1}, {-24, -16}, {110, 44}, "", 32);
        u.levelText->align = engine::TextAlign::Right;
        // The board's shape beside the level, and an arrow when the level turns its camera.
        GameObject& shape = rect("Board Shape", banner, {1, 1}, {-140, -20}, {36, 36})->gameObject();
        auto* shapeIcon = shape.addComponent<AutoSelectScreen>();
        shapeIcon->iconSquare = &icon(shape, "Square Icon", {0, 0}, 36, "ui.icon.square");
        shapeIcon->iconHexagon = &icon(shape, "Hexagon Icon", {0, 0}, 36, "ui.icon.hexagon");
        GameObject& turning = rect("Turning", banner, {1, 1}, {-120, -70}, {60, 60})->gameObject();
        // The retry icon doubles as the turning arrow. Changing that sprite changes both this sign
        // and the retry buttons in the menus.
        turning.addComponent<ShadedAnim>()->nonGravity = &icon(turning, "Turning Icon", {0, 0}, 52, retryIcon);
        GameObject& pause = rect("Pause Button", banner, {1, 1}, {-24, -66}, {84, 84})->gameObject();
        image(pause, buttonColour, buttonSprite);
        icon(pause, "Icon", {0, 0}, 48, pauseIcon);
        // The UIManager is captured by reference. It sits on the GUI root above this button, so
        // both belong to the same tree.
        pause.addComponent<engine::Button>()->addListener([&u] { u.PauseButton(); });
    }

    // Makes a counter for each goal that is not marked in `leftOut`. For a left-out goal the
    // matching UIManager fields are not written at all, so code that updates counters has to cope
    // with a slot that was not filled here.
    void goalCounters(GameObject* targets, UIManager& u, const GoalPictures& pictures) {
        const auto& panel = pictures.panels;
        const auto& leftOut = pictures.leftOut;
        const std::string& cell = pictures.cell;
        // Ties a goal's words to its two fields in UIManager. The members are references to
        // pointers, so panelCounter can still assign through them although the array itself is
        // const.
        struct PanelGoal {
            const char* name;
            const char* caption;
            Label*& text;
            GameObject*& check;
        };
        // The row order is a contract with GoalPictures: `panels` and `leftOut.panels` are read
        // with the same index, 0 for shaded, 1 rock, 2 lock, 3 ice and 4 block. Moving a row here
        // without moving those entries would put the wrong picture on a counter.
        const std::array<PanelGoal, 5> panels{{{"Shaded Target", "Shaded", u.shadedTargetText, u.checkShadedFinishObj},
                                               {"Rock Target", "Rock", u.rockTargetText, u.checkRockFinishObj},
                                               {"Lock Target", "Lock", u.lockTargetText, u.checkLockFinishObj},
                                               {"Ice Target", "Ice", u.iceTargetText, u.checkIceFinishObj},
                                               {"Block Target", "Block", u.blockTargetText, u.checkBlockFinishObj}}};
        for (size_t i = 0; i < panels.size(); ++i)
            if (!leftOut.panels[i])
                panelCounter(targets, panels[i].name, panel[i], cell, panels[i].caption, panels[i].text, panels[i].check);
        // Object names count from 0 and captions from 1: index 0 makes "Type Target 0" with the
        // words "Colour 1". The caption appears just when the colour has no picture. Unlike the
        // panel counters, these are visible as soon as they are built.
        for (size_t i = 0; i < u.countDownTypeText.size(); ++i)
            if (!leftOut.colours[i])
                counter(targets, "Type Target " + std::to_string(i), pictures.colours[i], {},
                        "Colour " + std::to_string(i + 1), u.countDownTypeText[i], u.checkTypeFinish[i]);
        for (size_t i = 0; i < u.cdTreasureText.size(); ++i)
            if (!leftOut.treasures[i])
                counter(targets, "Treasure Target " + std::to_string(i), pictures.treasures[i], {},
                        "Treasure " + std::to_string(i + 1), u.cdTreasureText[i], u.checkTreasure[i]);
        // The order has to match `pictures.specials`, `leftOut.specials` and the UIManager's two
        // arrays, which are all read with this index. The loop runs over these five names, so each
        // of those needs at least five entries.
        const std::array<const char*, 5> specials{"Line H", "Line V", "Bomb", "Five", "Six"};
        for (size_t i = 0; i < specials.size(); ++i)
            if (!leftOut.specials[i])
                counter(targets, std::string("Boom Target ") + std::to_string(i), pictures.specials[i], {}, specials[i],
                        u.countDownBoomText[i], u.checkBoom[i]);
    }

    // Makes the hidden panel with its title and nothing else; the contents come later through
    // `fill`. The height has to suit the lowest row. In a panel of 560, the lose menu's third
    // offer at -490 would sit 70 above the foot, among the buttons there, which is why that menu
    // asks for 760.
    GameObject* menu(GameObject* gui, const std::string& name, const std::string& title, float height = 560) {
        GameObject& panel = centred(name, gui, {0, 60}, {560, height})->gameObject();
        image(panel, panelColour, panelSprite);
        labelObject("Title", &panel, {0.5f, 1}, {0, -40}, {520, 90}, title, 56);
        panel.setActive(false);
        return &panel;
    }
    // A pill with an icon at the menu's foot.
    engine::Button* button(const std::string& name, GameObject* menu, float x, const char* sprite, float width = 200) {
        // Two buttons of the default width at x = -130 and 130 leave a gap of 60. The pause menu
        // fits three by asking for a width of 160 at 175 apart: gaps of 15, and 510 of the panel's
        // 560 used.
        return iconButton(name, menu, {0.5f, 0}, {x, 36}, {width, 96}, sprite);
    }
    // A round switch with its caption: the icon bright when on, greyed and struck through when off.
    GameObject& switchFace(const std::string& name, GameObject* menu, float x, const std::string& caption) {
        // This is just the face: the caller adds a Button or a Toggle, depending on how the switch
        // reports its presses. The caption is placed at a negative offset so that it hangs below
        // the face.
        GameObject& face = rect(name, menu, {0.5f, 1}, {x, -140}, {120, 110})->gameObject();
        image(face, buttonColour, buttonSprite);
        labelObject("Caption", &face, {0.5f, 0}, {0, -34}, {160, 30}, caption, 24);
        return face;
    }
    // Both icons share one place, and exactly one should be active at a time. The cross is a child
    // of the off icon, so it appears and disappears with it. The switch starts out showing "on";
    // matching it to the stored setting is left to the component that receives the pointers.
    void onOffIcons(GameObject& face, const char* sprite, GameObject*& on, GameObject*& off) {
        on = &icon(face, "On", {0, 4}, 60, sprite);
        off = &icon(face, "Off", {0, 4}, 60, sprite, switchOffColour);
        icon(*off, "Struck", {0, 0}, 48, closeIcon, offMarkColour);
        off->setActive(false);
    }

    void pauseContents(GameObject* menu) {
        auto& pause = *menu->addComponent<PauseMenu>();
        // The names cross over here on purpose: the music switch uses soundOn, soundOff and
        // SoundButton, and the effects switch uses musicOn, musicOff and MusicButton. This agrees
        // with the stored keys, where "Sound" is the music switch. Straightening one side alone
        // would make each button work the other's setting.
        GameObject& music = switchFace("Music Button", menu, -160, "Music");
        onOffIcons(music, "ui.icon.music", pause.soundOn, pause.soundOff);
        music.addComponent<engine::Button>()->addListener([&pause] { pause.SoundButton(); });
        GameObject& effects = switchFace("Effects Button", menu, 0, "Sounds");
        onOffIcons(effects, "ui.icon.sound", pause.musicOn, pause.musicOff);
        effects.addComponent<engine::Button>()->addListener([&pause] { pause.MusicButton(); });
        GameObject& vibration = switchFace("Vibrate Toggle", menu, 160, "Vibrate");
        // The Toggle is added before its icons because onOffIcons writes them straight into its
        // `graphic` and `offGraphic` fields.
        auto* toggle = vibration.addComponent<engine::Toggle>();
        onOffIcons(vibration, "ui.icon.vibrate", toggle->graphic, toggle->offGraphic);
        // The toggle's new value is dropped, so VibrateButton has to work out the new state
        // without it.
        toggle->onValueChanged.push_back([&pause](bool) { pause.VibrateButton(); });
        pause.vibrate = toggle;

        // The balance, and the advertisement that adds to it.
        GameObject& coins = rect("Coins Row", menu, {0.5f, 1}, {0, -310}, {500, 90})->gameObject();
        icon(coins, "Coin", {-200, 0}, 64, coinIcon);
        engine::Label& balance = *labelObject("Coins Pause Text", &coins, {0.5f, 0.5f}, {-90, 0}, {150, 60}, "", 44);
        balance.align = engine::TextAlign::Left;
        // The label is tied to the stored coin key instead of being handed to PauseMenu, so this
        // menu keeps no pointer to it. The lose menu differs: there CoinsMenuPlay is given its
        // balance labels and has to fill them.
        StoredAmountLabel::follow(balance, keys::Coins);
        GameObject& ad = rect("Ads Button", &coins, {0.5f, 0.5f}, {130, 0}, {220, 84})->gameObject();
        image(ad, buttonColour, buttonSprite);
        pause.image = &icon(ad, "Play", {-60, 2}, 44, playIcon);
        // The text is made from the same constant that PauseMenu declares for the reward, so the
        // offer shown follows any change to it.
        labelObject("Reward", &ad, {0.5f, 0.5f}, {30, 2}, {120, 50}, "+" + std::to_string(PauseMenu::adReward), 38);
        ad.addComponent<engine::Button>()->addListener([&pause] { pause.ShowInterAdsReward(); });
        pause.timeDownText = labelObject("Ads Countdown", &coins, {0.5f, 0}, {130, -34}, {220, 30}, "", 24);
        pause.timeDownText->gameObject().setActive(false);

        // The booster shop, over the pause menu; closing it keeps the level paused.
        GameObject& shop = rect("Shop Button", menu, {1, 1}, {-36, -36}, {84, 84})->gameObject();
        image(shop, buttonColour, buttonSprite);
        icon(shop, "Icon", {0, 2}, 50, "ui.icon.shop");
        // The booster menu is looked up at the press, not while building, because buildLevelScreen
        // calls buildBoosterMenu after it has set up the pause menu. With no UIManager or no menu
        // the press does nothing.
        shop.addComponent<engine::Button>()->addListener([] {
            if (UIManager* ui = UIManager::instance; ui && ui->menuItem) ui->menuItem->setActive(true);
        });
        pause.ShopButton = &shop;
        button("Pause Home Button", menu, -175, homeIcon, 160)->addListener([&pause] { pause.MenuButton(); });
        button("Pause Retry Button", menu, 0, retryIcon, 160)->addListener([&pause] { pause.RestryButton(); });
        button("Resume Button", menu, 175, playIcon, 160)->addListener([&pause] { pause.ResmumeButton(); });
    }

    // Stars over their empty places, the score and the longest combo, and the way to the next level.
    void winContents(GameObject* menu) {
        // The component goes on the panel first, since the rest of the function fills its fields
        // and the listeners hold a reference to it.
        auto& win = *menu->addComponent<WinMenu>();
        constexpr std::array<Vec2, 3> places{{{-140, -170}, {0, -150}, {140, -170}}};
        for (size_t i = 0; i < places.size(); ++i) {
            // Stars are stored from left to right, with the middle one 20 higher. Each star is a
            // child of its empty place, so hiding the star leaves the place visible. All three are
            // built active; WinMenu receives them to show as many as were earned.
            GameObject& place = rect("Star Place " + std::to_string(i + 1), menu, {0.5f, 1}, places[i], {120, 120})->gameObject();
            image(place, markColour, emptyStarSprite);
            GameObject& star = centred("Star", &place, {0, 0}, {120, 120})->gameObject();
            image(star, markColour, starSprite);
            win.star[i] = &star;
        }
        labelObject("Score Caption", menu, {0.5f, 1}, {-100, -300}, {200, 40}, "Score", 30);
        win.scoreWin = labelObject("Score Win", menu, {0.5f, 1}, {-100, -340}, {200, 50}, "", 44);
        labelObject("Combo Caption", menu, {0.5f, 1}, {100, -300}, {200, 40}, "Best combo", 30);
        win.maxComboText = labelObject("Max Combo Text", menu, {0.5f, 1}, {100, -340}, {200, 50}, "", 44);
        button("Win Home Button", menu, -130, homeIcon)->addListener([&win] { win.Home_Button(); });
        button("Next Button", menu, 130, nextIcon)->addListener([&win] { win.Next_Button(); });
    }

    // A wide button with its offer on the left and its price in coins on the right.
    engine::Button* offer(const std::string& name, GameObject* menu, float y, const std::string& title, int price,
                          Label*& titleText) {
        // The price is turned into text once, so the label does not follow a later change of the
        // amount. The title label is returned through `titleText` for callers that write the
        // offer's words afterwards, and the Button is returned so that the caller can attach the
        // purchase.
        GameObject& face = rect(name, menu, {0.5f, 1}, {0, y}, {470, 92})->gameObject();
        image(face, buttonColour, buttonSprite);
        titleText = labelObject("Offer", &face, {0, 0.5f}, {28, 4}, {250, 56}, title, 32);
        titleText->align = engine::TextAlign::Left;
        labelObject("Price", &face, {1, 0.5f}, {-84, 4}, {100, 56}, std::to_string(price), 34)->align =
            engine::TextAlign::Right;
        icon(face, "Coin", {190, 4}, 50, coinIcon);
        return face.addComponent<engine::Button>();
    }

    // Out of moves or time: more of them, or the next level, for coins; else home or again.
    void loseContents(GameObject* menu, bool timed) {
        // Two components share this panel: LoseMenu handles leaving and retrying, CoinsMenuPlay
        // the purchases and the coin balance. Both are added before any button because the
        // listeners capture them by reference.
        auto& lose = *menu->addComponent<LoseMenu>();
        auto& offers = *menu->addComponent<CoinsMenuPlay>();
        labelObject("Reason", menu, {0.5f, 1}, {0, -120}, {520, 60}, timed ? "Out of time" : "Out of moves", 40);
        GameObject& balance = rect("Coins Row", menu, {0.5f, 1}, {0, -190}, {300, 60})->gameObject();
        icon(balance, "Coin", {-60, 0}, 50, coinIcon);
        offers.coinsCurrentText = labelObject("Coins Current Text", &balance, {0.5f, 0.5f}, {40, 0}, {150, 56}, "", 40);
        offers.coinsCurrentText->align = engine::TextAlign::Left;
        // Needed just because `offer` wants somewhere to put the title label. The skip offer has
        // fixed words, so the pointer is not kept. The two buying offers start with an empty title
        // and pass their labels to CoinsMenuPlay, which knows what they sell.
        Label* skipTitle = nullptr;
        offer("BuyMoves Button1", menu, -270, "", offers.coinsBuy1, offers.buyTitleText1)->addListener([&offers] {
            offers.BuyMovesOrSecons1();
        });
        offer("BuyMoves Button2", menu, -380, "", offers.coinsBuy2, offers.buyTitleText2)->addListener([&offers] {
            offers.BuyMovesOrSecons2();
        });
        offer("Skip Level Button", menu, -490, "Skip level", offers.coinsBuyNextLevel, skipTitle)->addListener([&offers] {
            offers.NextLevelButton();
        });
        button("Lose Home Button", menu, -130, homeIcon)->addListener([&lose] { lose.Home_Button(); });
        button("Retry Button", menu, 130, retryIcon)->addListener([&lose] { lose.Restry_Button(); });

        // Short of coins: the balance, and the way to the main menu where coins are bought.
        GameObject& veil = stretched("Out Of Coins Menu", menu)->gameObject();
        image(veil, Color{0.22f, 0.18f, 0.52f, 1}, panelSprite);
        labelObject("Out Of Coins Title", &veil, {0.5f, 1}, {0, -200}, {500, 70}, "Not enough coins", 48);
        GameObject& have = rect("Coins Row", &veil, {0.5f, 1}, {0, -320}, {300, 60})->gameObject();
        icon(have, "Coin", {-60, 0}, 50, coinIcon);
        offers.coinsTextAds = labelObject("Coins Text Ads", &have, {0.5f, 0.5f}, {40, 0}, {150, 56}, "", 40);
        offers.coinsTextAds->align = engine::TextAlign::Left;
        labelObject("Out Of Coins Question", &veil, {0.5f, 1}, {0, -430}, {500, 60}, "Get more coins?", 36);
        button("Out Of Coins No Button", &veil, -130, closeIcon)->addListener([&offers] { offers.No_OutOfCoinsMenu(); });
        button("Out Of Coins Yes Button", &veil, 130, coinIcon)->addListener([&offers] { offers.Yes_OutOfCoinsMenu(); });
        veil.setActive(false);
        offers.outOfCoinsMenu = &veil;
    }

    // A state that moves a rectangle from one anchored position to another.
    static engine::Animator::State slide(Vec2 from, Vec2 to, double length) {
        engine::Animator::State s;
        s.length = length;
        s.onFrame = [from, to](GameObject& o, float t) {
            if (auto* rt = o.getComponent<RectTransform>())
                rt->anchoredPosition = {engine::lerp(from.x, to.x, t), engine::lerp(from.y, to.y, t)};
        };
        return s;
    }

    // The cover is created at `out`, so the board is clear until the "in" state is played. The two
    // states are exact reverses, and their names come from CloudCoated::statesFor, so `name` must
    // be one that function knows. The Animator is stored under index i, which has to fit
    // listCloudCoated.
    void cloudCover(GameObject* group, UIManager& ui, size_t i, const std::string& name, Vec2 in, Vec2 out) {
        RectTransform* rt = centred(name, group, out, {330, 330});
        GameObject& o = rt->gameObject();
        image(o, cloudColour, cloudSprite);
        auto* anim = o.addComponent<engine::Animator>();
        const CloudCoated::States states = CloudCoated::statesFor(name);
        anim->states[std::string(states.in)] = slide(out, in, 0.5);
        anim->states[std::string(states.out)] = slide(in, out, 0.5);
        o.addComponent<CloudCoated>()->anim = anim;
        ui.listCloudCoated[i] = anim;
    }
};

void registerCloudTemplates(engine::Engine& engine, UIManager& ui) {
    constexpr std::array<Vec2, 4> sizes{{{240, 150}, {200, 130}, {280, 170}, {220, 120}}};
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string id = "Cloud_" + std::to_string(i);
        // The id is added to this UIManager's list before the check below, because the list
        // belongs to the screen while the templates belong to the engine. A second level screen
        // finds the templates already there but still needs the four ids. Calling this twice for
        // one UIManager would list them twice.
        ui.Cloud.push_back(id);
        if (engine.templates().has(id)) continue;
        // The size is copied into the callback because `sizes` is a local array that is gone by
        // the time a cloud is made from the template.
        engine.templates().add(id, [size = sizes[i]](GameObject& o) {
            o.setTag("Cloud");
            auto* rt = o.addComponent<RectTransform>();
            rt->sizeDelta = size;
            auto* picture = o.addComponent<engine::Image>();
            picture->color = Color{1, 1, 1, 0.8f};
            picture->sprite = cloudSprite;
            o.addComponent<Cloud>();
        });
    }
}

}  // namespace

GameObject* buildLevelScreen(engine::Scene& scene, bool timedLevel, const GoalPictures& pictures, MenusMade menus) {
    engine::Scene::Batch batch(scene);
    // The inner braces initialise the UiBuilder base, which holds the scene; Builder itself has
    // nothing to set.
    Builder b{{scene}};
    GameObject* gui = scene.createObject("GUI");
    auto* canvas = gui->addComponent<engine::Canvas>();
    canvas->referenceHeight = referenceHeight;
    canvas->referenceWidth = referenceWidth;
    gui->addComponent<RectTransform>()->stretch();
    // The clouds, under the counters and the menus.
    b.stretched("All Cloud", gui);
    // Both markers lie outside the reference width, whose half is 360. They are looked up again by
    // name further down, so a rename has to be made in both places.
    b.centred("Position Cloud 1", gui, {-560, 0}, {10, 10});
    b.centred("Position Cloud 2", gui, {560, 0}, {10, 10});
    GameObject* covers = &b.stretched("List Cloud Coated", gui)->gameObject();
    RectTransform* wandering = b.centred("Cloud Move Random", gui, {0, 1100}, {420, 320});
    b.image(wandering->gameObject(), Color{0.9f, 0.92f, 0.98f, 0.97f}, cloudSprite);

    // The head of the screen: moves or time left, score, level, score to reach.
    GameObject* banner = &b.edge("Banner UP", gui, 1, 0, 170)->gameObject();
    b.image(*banner, panelColour, panelSprite);
    GameObject* targets = &b.edge("Targets", gui, 1, -185, 100)->gameObject();
    GameObject* boosters = &b.edge("Boosters", gui, 0, 0, 150)->gameObject();
    // Made after the banner, counters and boosters but before the menus, so that the shadow dims
    // the first three and leaves an open menu bright.
    GameObject* shadow = &b.stretched("Shadow Menu", gui)->gameObject();
    b.image(*shadow, Color{0, 0, 0, 0.6f});
    shadow->setActive(false);

    // The wandering cloud's picture has woken before the screen, which lets presses through it.
    UIManager& u = *gui->addComponent<UIManager>();
    b.head(banner, u);
    b.goalCounters(targets, u, pictures);

    // The booster bar, hidden by sliding below the screen; its two bars turn against the camera.
    b.image(*boosters, panelColour, panelSprite);
    auto* barAnim = boosters->addComponent<engine::Animator>();
    // The bar is 150 high, so moving it down by 160 takes it 10 past the bottom edge. The states
    // are looked up by these names, and code that plays them has to use the same spelling.
    barAnim->states["Boosters Move Down"] = Builder::slide({0, 0}, {0, -160}, 0.3);
    barAnim->states["Boosters Move Up"] = Builder::slide({0, -160}, {0, 0}, 0.3);
    u.boostersAnim = barAnim;
    // Both bars have to be stored in `u` before buildBoosterBar runs, because it is given nothing
    // but the builder and the UIManager.
    u.hBoosters = &b.centred("hBoosters", boosters, {0, 0}, {680, 120})->gameObject();
    u.vBoosters = &b.centred("vBoosters", boosters, {0, 0}, {120, 120})->gameObject();
    buildBoosterBar(b, u);

    u.listCloudCoatedObj = covers;
    // The four covers are 330 square with centres 165 from the middle, so together they close a
    // square of 660 without gaps: the left pair spans x from -330 to 0, the right pair from 0 to
    // 330. At x = -720 or 720 their nearest edge is 555 from the middle, beyond the reference
    // half-width of 360.
    b.cloudCover(covers, u, 0, "Cloud 1 Left_Up", {-165, 165}, {-720, 165});
    b.cloudCover(covers, u, 1, "Cloud 2 Left_Down", {-165, -165}, {-720, -165});
    b.cloudCover(covers, u, 2, "Cloud 3 Right_Up", {165, 165}, {720, 165});
    b.cloudCover(covers, u, 3, "Cloud 4 Right_Down", {165, -165}, {720, -165});
    u.cloudMoveRandomObj = wandering;
    u.positionCreatCloud1 = scene.find("Position Cloud 1")->getComponent<RectTransform>();
    u.positionCreatCloud2 = scene.find("Position Cloud 2")->getComponent<RectTransform>();
    registerCloudTemplates(scene.engine(), u);

    u.shadowMenu = shadow;
    u.pauseMenu = b.menu(gui, "Pause Menu", "Paused");
    // The callback keeps copies of the builder and the panel pointer, because it may run after
    // this function's locals are gone. A captured copy is const inside the lambda, so `Builder(b)`
    // makes a fresh one on which the non-const helpers can be called. The menu field must be set
    // before this line, since its value is copied here.
    b.fill(*u.pauseMenu, menus, [b, menu = u.pauseMenu] { Builder(b).pauseContents(menu); });
    u.gameOverMenu = b.menu(gui, "Game Over Menu", "Level failed", 760);
    b.fill(*u.gameOverMenu, menus, [b, menu = u.gameOverMenu, timedLevel] { Builder(b).loseContents(menu, timedLevel); });
    u.completeMenu = b.menu(gui, "Complete Menu", "Level complete");
    b.fill(*u.completeMenu, menus, [b, menu = u.completeMenu] { Builder(b).winContents(menu); });
    // Built last so that the booster shop lies over the pause menu from which it is opened.
    buildBoosterMenu(b, u, gui, menus);
    return gui;
}

}  // namespace progression
