/*
 * Builds the objects of the main menu scene and of a world's level select in code. Layout adds
 * pills, round buttons, dialogs and toggles to the shared UiBuilder; the functions after it make
 * the panels and store pointers to their labels and objects in StartGame, ShopCoins,
 * RewardVideoButton or LevelManager, whose methods the buttons call. Because of these pointers the
 * builders in buildStartScene() depend on their order: a later one reads fields that an earlier
 * one filled. Listeners hold references to components and objects of the same scene, so those must
 * live as long as the buttons do.
 */
#include "progression/MenuScreens.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "progression/BoosterPictures.h"
#include "progression/DailyRewardsPanel.h"
#include "progression/ShopCoins.h"
#include "progression/StoredAmountLabel.h"
#include "progression/GameData.h"
#include "progression/LevelButton.h"
#include "progression/LevelManager.h"
#include "progression/PageDots.h"
#include "progression/RewardVideoButton.h"
#include "progression/ScrollingSnap.h"
#include "progression/StartGame.h"
#include "progression/UiBuilder.h"
#include "services/CoinPacks.h"
#include "services/InAppUpdate.h"
#include "services/AdScreen.h"
#include "services/AdmobController.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace progression {

namespace {

// The menus are laid out for a portrait screen of this height in units; the width varies from
// about 550 units (9:21) to 960 (3:4), so columns stay within 540 units and hang on the centre.
constexpr float screenUnits = 1280;
constexpr float columnWidth = 540;

using look::buttonColour;
using look::buttonSprite;
using look::panelColour;
using look::panelSprite;
using look::tileSprite;
using look::white;
const Color ink{0.16f, 0.13f, 0.3f, 1};
const Color gold{1, 0.84f, 0.32f, 1};
const Color shadowColour{0.02f, 0.01f, 0.08f, 0.62f};
const Color roundColour{0.5f, 0.46f, 0.92f, 1};
const Color pillColour{0.12f, 0.1f, 0.3f, 0.55f};
const Color levelColour{1, 0.97f, 0.9f, 1};
const Color lockColour{0.06f, 0.05f, 0.14f, 0.78f};

// One hue per world, on its cards and behind its level select.
constexpr std::array<Color, progress::worldCount> worldColours{{
    {0.36f, 0.72f, 0.42f, 1}, {0.27f, 0.62f, 0.86f, 1}, {0.93f, 0.6f, 0.25f, 1}, {0.78f, 0.38f, 0.74f, 1},
    {0.86f, 0.36f, 0.4f, 1},  {0.3f, 0.74f, 0.72f, 1},  {0.55f, 0.5f, 0.9f, 1},  {0.9f, 0.76f, 0.3f, 1},
    {0.45f, 0.62f, 0.3f, 1},  {0.32f, 0.45f, 0.8f, 1},  {0.86f, 0.5f, 0.6f, 1},  {0.4f, 0.66f, 0.85f, 1},
    {0.7f, 0.45f, 0.3f, 1},   {0.5f, 0.3f, 0.7f, 1},    {0.28f, 0.3f, 0.44f, 1},
}};

// The name ties the two sides together: buildMapsScene() registers buildLevelButton() under it and
// gives LevelManager the same string.
const std::string levelButtonTemplate = "menu.levelButton";

// A world's hue darkened for white writing on it.
Color deeper(Color hue) { return {hue.r * 0.62f, hue.g * 0.62f, hue.b * 0.62f, hue.a}; }

// The menus' composites, built on the shared widgets: each call makes one named object under `parent`.
struct Layout : UiBuilder {
    // Makes a face pressable. An empty onTap adds no listener, which coinCounter() uses because
    // the menu it opens does not exist yet; the returned reference lets buildStartScene() add one
    // later.
    engine::Button& button(GameObject& face, std::function<void()> onTap) const {
        auto* b = face.addComponent<engine::Button>();
        if (onTap) b->addListener(std::move(onTap));
        return *b;
    }
    // A pill with an optional icon left of its caption.
    GameObject& pill(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size, Color colour,
                     const std::string& icon, const std::string& caption, float fontSize, std::function<void()> onTap) const {
        GameObject& face = rect(name, &parent, anchor, at, size)->gameObject();
        image(face, colour, buttonSprite);
        // The icon's side and the caption's shift follow the pill's height. For the play button,
        // 380 by 140, the icon is 77 wide at x = -113, and the caption moves 46.2 to the right and
        // narrows to 380 - 92.4 - 30 = 257.6. Without an icon the shift is 0 and the caption stays
        // centred.
        const float iconSide = size.y * 0.55f;
        const float shift = icon.empty() ? 0 : iconSide * 0.6f;
        if (!icon.empty())
            decoration("Icon", face, {0.5f, 0.5f}, {-size.x * 0.5f + size.y * 0.55f, 3}, {iconSide, iconSide}, icon);
        labelObject("Caption", &face, {0.5f, 0.5f}, {shift, 3}, {size.x - 2 * shift - 30, size.y * 0.6f}, caption,
                    fontSize);
        button(face, std::move(onTap));
        return face;
    }
    // A round button with an icon, and its caption under it.
    GameObject& round(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at, float side, const std::string& icon,
                      const std::string& caption, std::function<void()> onTap) const {
        GameObject& face = rect(name, &parent, anchor, at, {side, side})->gameObject();
        image(face, roundColour, buttonSprite);
        decoration("Icon", face, {0.5f, 0.5f}, {0, 3}, {side * 0.5f, side * 0.5f}, icon);
        // The caption hangs below the face, so the face's own position must leave room under it;
        // an empty caption makes no label.
        if (!caption.empty()) labelObject("Caption", &face, {0.5f, 0}, {0, -40}, {side + 60, 34}, caption, 24);
        button(face, std::move(onTap));
        return face;
    }
    // The dark veil and the panel in its middle of a dialog over the menu.
    struct Dialog {
        // The parent of the panel: hiding the veil hides the whole dialog, so this is the object
        // handed out as the dialog.
        GameObject& veil;
        GameObject& panel;
    };
    // The dialog is returned active; builders whose dialog must start closed call setActive(false)
    // on the veil once it is filled.
    Dialog dialog(const std::string& name, GameObject& parent, Vec2 size, const std::string& title) const {
        GameObject& veil = stretched(name, &parent)->gameObject();
        image(veil, shadowColour);
        GameObject& panel = centred(name + " Frame", &veil, {0, 0}, size)->gameObject();
        image(panel, panelColour, panelSprite);
        labelObject(name + " Title", &panel, {0.5f, 1}, {0, -36}, {size.x - 60, 80}, title, 54, gold);
        return {veil, panel};
    }
    GameObject& canvas(Color backdrop) const {
        GameObject* root = scene.createObject("Canvas");
        root->addComponent<engine::Canvas>()->referenceHeight = screenUnits;
        root->addComponent<RectTransform>()->stretch();
        image(stretched("Background", root)->gameObject(), backdrop, "ui.backdrop", false);
        return *root;
    }
    // A square box that shows a check mark while it is on.
    engine::Toggle& toggle(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at, float side) const {
        GameObject& face = rect(name, &parent, anchor, at, {side, side})->gameObject();
        image(face, white, tileSprite);
        icon(face, "Box", {0, 0}, side * 0.8f, "ui.icon.box", {0.55f, 0.52f, 0.72f, 1});
        GameObject& mark = icon(face, "Checkmark", {0, 0}, side * 0.8f, "ui.check");
        // Hidden to match a toggle that starts off, since the listener below runs on a change of
        // value.
        mark.setActive(false);
        auto* t = face.addComponent<engine::Toggle>();
        // The mark is captured by reference; it is a child of the toggle's own face, so both go
        // together.
        t->onValueChanged.push_back([&mark](bool on) { mark.setActive(on); });
        return *t;
    }
};

// The coin balance at the top right; a tap opens the coin menu.
engine::Button& coinCounter(const Layout& ui, GameObject& canvas, StartGame& menu) {
    GameObject& face = ui.rect("Coins Button", &canvas, {1, 1}, {-24, -28}, {256, 78})->gameObject();
    ui.image(face, pillColour, buttonSprite);
    ui.decoration("Coin Icon", face, {0, 0.5f}, {8, 0}, {62, 62}, "ui.icon.coin");
    engine::Label& balance = *ui.labelObject("Total Coins", &face, {0, 0.5f}, {76, 2}, {124, 50}, "0", 40);
    balance.align = engine::TextAlign::Left;
    ui.labelObject("Plus", &face, {1, 0.5f}, {-14, 2}, {34, 50}, "+", 40, gold);
    // Set before boosterShop() and buildDailyRewards() run, as both are given this label.
    menu.totalCoins = &balance;
    StoredAmountLabel::follow(balance, keys::Coins);
    return ui.button(face, nullptr);
}

void mainPanel(const Layout& ui, GameObject& canvas, StartGame& menu) {
    GameObject& panel = ui.stretched("Main Panel", &canvas)->gameObject();
    // buildStartScene() dereferences this pointer for the daily rewards, and the shop's close
    // button shows the panel through it.
    menu.startObject = &panel;
    ui.labelObject("Game Title", &panel, {0.5f, 1}, {0, -190}, {columnWidth, 140}, "Chainfall", 118, gold);
    ui.labelObject("Tagline", &panel, {0.5f, 1}, {0, -320}, {columnWidth, 50}, "Swipe. Chain. Fall.", 36);
    constexpr std::array<Vec2, 3> stars{{{-110, -400}, {0, -380}, {110, -400}}};
    for (size_t i = 0; i < stars.size(); ++i)
        ui.decoration("Title Star " + std::to_string(i + 1), panel, {0.5f, 1}, stars[i], {90, 90}, "ui.star");

    ui.pill("Play Button", panel, {0.5f, 0.5f}, {0, -20}, {380, 140}, look::goColour, "ui.icon.play", "PLAY", 72,
            [&menu] { menu.Play_Button(); });
    ui.pill("Shop Button", panel, {0.5f, 0.5f}, {0, -190}, {380, 110}, buttonColour, "ui.icon.shop", "Boosters", 46,
            [&menu] { menu.Shop_Button(); });

    ui.round("Rate Button", panel, {0.5f, 0}, {-160, 150}, 116, "ui.icon.rate", "Rate", [&menu] { menu.Rate_Game(); });
    ui.round("More Games Button", panel, {0.5f, 0}, {0, 150}, 116, "ui.icon.games", "More games",
             [&menu] { menu.More_Game(); });
    ui.round("Privacy Policy Button", panel, {0.5f, 0}, {160, 150}, 116, "ui.icon.policy", "Privacy",
             [&menu] { menu.Privacy_Policy(); });
    ui.round("Back Button", panel, {0, 1}, {24, -24}, 84, "ui.icon.close", "", [&menu] { menu.Back_Button(); });
}

// A world's card: its number and name, its progress, and a lock over it while it is closed.
void worldCard(const Layout& ui, GameObject& grid, StartGame& menu, int world) {
    const std::string k = std::to_string(world);
    // The position is left at zero because the grid layout of the world list places the card.
    GameObject& card = ui.rect("Maps " + k + " Button", &grid, {0.5f, 0.5f}, {0, 0}, {160, 200})->gameObject();
    // Worlds count from 1, the colour, label and lock arrays from 0: world 3 uses index 2.
    ui.image(card, deeper(worldColours[static_cast<size_t>(world - 1)]), "ui.card");
    ui.labelObject("World " + k + " Name", &card, {0.5f, 1}, {0, -14}, {140, 36}, "WORLD", 26);
    ui.labelObject("World " + k + " Number", &card, {0.5f, 0.5f}, {0, 6}, {140, 90}, k, 84);
    ui.labelObject("World " + k + " Progress", &card, {0.5f, 0}, {0, 14}, {140, 36}, "100/100", 28);
    // The label is looked up by name in the scene, so this string must match the one made above
    // and be unique there.
    menu.numCounts[static_cast<size_t>(world - 1)] =
        ui.scene.find("World " + k + " Progress")->getComponent<engine::Label>();
    GameObject& lock = ui.stretched("World " + k + " Lock", &card)->gameObject();
    ui.image(lock, lockColour, "ui.card", false);
    ui.decoration("Lock Icon", lock, {0.5f, 0.5f}, {0, 0}, {80, 80}, "ui.icon.lock");
    lock.setActive(world > 1);  // the first world is always open
    menu.lockMaps[static_cast<size_t>(world - 1)] = &lock;
    ui.button(card, [&menu, world] { menu.Maps_Button(world); });
}

void worldSelection(const Layout& ui, GameObject& canvas, StartGame& menu) {
    GameObject& panel = ui.stretched("World Selection", &canvas)->gameObject();
    menu.selectMapsObject = &panel;
    ui.round("Back Button", panel, {0, 1}, {24, -24}, 84, "ui.icon.back", "", [&menu] { menu.Back_Button(); });
    ui.labelObject("World Title", &panel, {0.5f, 1}, {0, -130}, {columnWidth, 80}, "Choose a world", 58, gold);

    // Worlds in rows of three, scrolled up and down when they do not all fit; the bottom edge is left
    // to the banner.
    RectTransform& view = *ui.rect("World List", &panel, {0.5f, 0.5f}, {0, -95 + (AdScreen::bannerHeight - 40) / 2},
                                   {columnWidth + 20, -270 - (AdScreen::bannerHeight - 40)});
    // Stretched from bottom to top, the view has its negative height taken off the screen's. With
    // a banner of 100 units the height is 1280 - 330 = 950 around y = -65, so the view ends 100
    // above the bottom edge, as high as the banner, and begins 230 below the top. A taller banner
    // moves the bottom edge alone.
    view.setAnchors({0.5f, 0}, {0.5f, 1});
    auto* scroll = view.gameObject().addComponent<engine::ScrollView>();
    scroll->horizontal = false;
    scroll->vertical = true;
    constexpr Vec2 cell{160, 200}, gap{18, 22};
    // Rounds up to whole rows: 13 worlds would give (13 + 2) / 3 = 5, and 15 also 5. Five rows
    // make the content 5 * 222 + 20 = 1130 units high.
    constexpr int rows = (progress::worldCount + 2) / 3;
    RectTransform& grid =
        *ui.rect("World Grid", &view.gameObject(), {0.5f, 1}, {0, 0}, {columnWidth, rows * (cell.y + gap.y) + 20});
    scroll->content = &grid;
    auto* layout = grid.gameObject().addComponent<engine::GridLayout>();
    layout->columns = 3;
    layout->cellSize = cell;
    layout->spacing = gap;
    for (int world = 1; world <= progress::worldCount; ++world) worldCard(ui, grid.gameObject(), menu, world);
}

// The video tab of the booster shop: one video, and the five series that pay once all are watched.
void videoTab(const Layout& ui, GameObject& shop, GameObject& shopPanel, ShopCoins& shelf) {
    // The dialog is a child of the shop, so it lies over the shop's panel and disappears with it.
    const auto [veil, panel] = ui.dialog("Video Menu", shop, {columnWidth, 860}, "Free coins");
    shelf.VideoMenu = &veil;
    auto& videos = *veil.addComponent<RewardVideoButton>();
    // The shop's audio source is copied here, so boosterShop() must have set it before the call.
    videos.player = shelf.player;
    videos.totalCoinText = ui.labelObject("Video Total Coins", &panel, {0.5f, 1}, {0, -110}, {300, 50}, "", 38, gold);
    StoredAmountLabel::follow(*videos.totalCoinText, keys::Coins);
    videos.addScreenText = ui.labelObject("Video Coins Change", &panel, {1, 1}, {-30, -110}, {140, 50}, "", 34);
    // Fully transparent at first: the label has its place but shows nothing until its alpha is
    // raised.
    videos.addScreenText->color.a = 0;
    for (size_t i = 0; i < RewardVideoButton::series.size(); ++i) {
        const RewardVideoButton::Series& s = RewardVideoButton::series[i];
        // A string of its own, which the listener below copies, so that a press does not depend on
        // this loop's variables.
        const std::string id(s.id);
        const std::string caption = std::to_string(s.coins) + " coins for " + std::to_string(s.videos) +
                                    (s.videos == 1 ? " video" : " videos");
        // Rows are 82 high at steps of 90. The fifth starts 530 below the panel's top and ends at
        // 612, above the back button, which begins at 860 - 34 - 96 = 730.
        const float y = -170 - static_cast<float>(i) * 90;
        GameObject& face = ui.rect(id + " Button", &panel, {0.5f, 1}, {0, y}, {columnWidth - 60, 82})->gameObject();
        ui.image(face, buttonColour, buttonSprite);
        ui.labelObject("Caption", &face, {0, 0.5f}, {24, 14}, {430, 40}, caption, 28)->align = engine::TextAlign::Left;
        engine::Label* left = ui.labelObject(id + " Left", &face, {0, 0.5f}, {24, -20}, {430, 32}, "Watch Video", 24);
        left->align = engine::TextAlign::Left;
        // s.label names the RewardVideoButton field that takes this label; a series with none
        // leaves the fields alone.
        if (s.label) videos.*s.label = left;
        // Appended in the order of the series table, so both share an index.
        videos.buttonAds.push_back(&ui.button(face, [&videos, id] { videos.ShowRewardVideo(id); }));
    }
    // veil is a structured binding of a reference, so the capture refers to the object itself and
    // stays valid after the local Dialog is gone.
    ui.pill("Video Back Button", panel, {0.5f, 0}, {0, 34}, {260, 96}, buttonColour, "ui.icon.back", "Back", 42,
            [&veil = veil] { veil.setActive(false); });
    // Shares the bottom row with the shop's back button: that one spans x = -220 to 10, this one
    // 25 to 225.
    ui.pill("Shop Videos Button", shopPanel, {0.5f, 0}, {125, 34}, {200, 96}, buttonColour, "", "Videos", 40,
            [&veil = veil] { veil.setActive(true); });
    veil.setActive(false);
}

// Each booster with its stock and a buy button with its price in coins.
ShopCoins& boosterShop(const Layout& ui, GameObject& canvas, StartGame& menu) {
    const auto [shop, panel] = ui.dialog("Booster Shop", canvas, {columnWidth, 860}, "Boosters");
    menu.menuBuyBooster = &shop;
    auto& shelf = *shop.addComponent<ShopCoins>();
    // The shop's sounds come from the menu, which stays up when the shop turns to the coin packs.
    shelf.player = menu.gameObject().addComponent<engine::AudioSource>();
    shelf.itemGird = &shop;
    // The same label as the corner counter, so coinCounter() must have run before this.
    shelf.totalCoinText2 = menu.totalCoins;
    // One row of the shop as data. The member pointers say which ShopCoins fields receive the
    // stock and price labels and which method the buy button calls, so the loop below builds all
    // rows alike; stockKey names the stored amount the stock label follows.
    struct Item {
        const char* name;
        const char* caption;
        BoosterPicture picture;
        engine::Label* ShopCoins::*stock;
        engine::Label* ShopCoins::*price;
        void (ShopCoins::*buy)();
        std::string_view stockKey;
    };
    const std::array<Item, 6> items{{
        {"Shovel", "Shovel", boosterPicture::shovel, &ShopCoins::specialShovelCurrent, &ShopCoins::neededBuyShovelText, &ShopCoins::AddSpecialShovel, keys::SpecialShovelBoost},
        {"Vertical", "Vertical line", boosterPicture::lineV, &ShopCoins::specialVCurrent, &ShopCoins::neededBuyVText, &ShopCoins::AddSpecialV, keys::SpecialVBoost},
        {"Horizontal", "Horizontal line", boosterPicture::lineH, &ShopCoins::specialHCurrent, &ShopCoins::neededBuyHText, &ShopCoins::AddSpecialH, keys::SpecialHBoost},
        {"Bomb", "Bomb", boosterPicture::bomb, &ShopCoins::specialBCurrent, &ShopCoins::neededBuyBText, &ShopCoins::AddSpecialB, keys::SpecialBBoost},
        {"Five", "Colour clear", boosterPicture::colourClear, &ShopCoins::special5Current, &ShopCoins::neededBuy5Text, &ShopCoins::AddSpecial5, keys::Special5Boost},
        {"Six", "Board clear", boosterPicture::boardClear, &ShopCoins::special6Current, &ShopCoins::neededBuy6Text, &ShopCoins::AddSpecial6, keys::Special6Boost},
    }};
    // The balance, and the flash of what it just gained or lost.
    GameObject& balance = ui.rect("Shop Coins", &panel, {0.5f, 1}, {0, -110}, {300, 56})->gameObject();
    ui.decoration("Coin Icon", balance, {0, 0.5f}, {40, 0}, {48, 48}, "ui.icon.coin");
    shelf.totalCoinText = ui.labelObject("Shop Total Coins", &balance, {0, 0.5f}, {100, 0}, {160, 50}, "", 38, gold);
    shelf.totalCoinText->align = engine::TextAlign::Left;
    StoredAmountLabel::follow(*shelf.totalCoinText, keys::Coins);
    shelf.addScreenText = ui.labelObject("Shop Coins Change", &panel, {1, 1}, {-30, -110}, {140, 50}, "", 34);
    shelf.addScreenText->color.a = 0;
    // Shown once the player is past level 300, the hexagon worlds behind.
    GameObject& hex = ui.rect("Hexagon Display", &panel, {0, 1}, {30, -110}, {120, 56})->gameObject();
    ui.decoration("Hexagon Icon", hex, {0, 0.5f}, {0, 0}, {48, 48}, "tile.hex");
    ui.labelObject("Hexagon Levels", &hex, {0, 0.5f}, {54, 0}, {66, 40}, "300+", 26, gold)->align = engine::TextAlign::Left;
    hex.setActive(false);
    shelf.displayHex = &hex;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Six rows end at 170 + 5 * 90 + 82 = 702 below the top, 28 above the buttons at 730. A
        // seventh would reach 792 and run over them.
        const float y = -170 - static_cast<float>(i) * 90;
        GameObject& row =
            ui.rect(std::string(item.name) + " Item", &panel, {0.5f, 1}, {0, y}, {columnWidth - 60, 82})->gameObject();
        ui.image(row, {1, 1, 1, 0.16f}, tileSprite, false);
        ui.decoration("Icon", row, {0, 0.5f}, {14, 0}, {60, 60}, item.picture.sprite, item.picture.tint);
        ui.labelObject("Name", &row, {0, 0.5f}, {86, 14}, {226, 40}, item.caption, 26)->align = engine::TextAlign::Left;
        engine::Label* stock = ui.labelObject(std::string(item.name) + " Stock", &row, {0, 0.5f}, {86, -20}, {230, 32}, "", 26, gold);
        stock->align = engine::TextAlign::Left;
        shelf.*item.stock = stock;
        StoredAmountLabel::follow(*stock, item.stockKey);
        GameObject& buy = ui.rect("Buy " + std::string(item.name) + " Button", &row, {1, 0.5f}, {-12, 0}, {150, 70})->gameObject();
        ui.image(buy, buttonColour, buttonSprite);
        ui.decoration("Coin Icon", buy, {0, 0.5f}, {10, 2}, {38, 38}, "ui.icon.coin");
        shelf.*item.price = ui.labelObject("Price", &buy, {1, 0.5f}, {-14, 2}, {80, 44}, "", 30);
        (shelf.*item.price)->align = engine::TextAlign::Right;
        // The method pointer is copied because items goes away when this function returns, while
        // shelf is a component of the shop object.
        ui.button(buy, [&shelf, fn = item.buy] { (shelf.*fn)(); });
    }
    // Close_MenuShop() runs first, while the shop is still active; then the shop gives way to the
    // main panel.
    ui.pill("Shop Close Button", panel, {0.5f, 0}, {-105, 34}, {230, 96}, buttonColour, "ui.icon.back", "Back", 42, [&menu, &shelf] {
        shelf.Close_MenuShop();
        if (menu.menuBuyBooster) menu.menuBuyBooster->setActive(false);
        if (menu.startObject) menu.startObject->setActive(true);
    });
    videoTab(ui, shop, panel, shelf);
    return shelf;
}

// The coin packs; buying them comes with the store, which is not there yet.
GameObject& coinMenu(const Layout& ui, GameObject& canvas, StartGame& menu, ShopCoins& shelf) {
    const auto [veil, panel] = ui.dialog("Coin Menu", canvas, {columnWidth, 860}, "Coins");
    shelf.coinsGird = &veil;
    shelf.packsAddScreenText = ui.labelObject("Coin Menu Coins Change", &panel, {1, 1}, {-30, -50}, {140, 50}, "", 34);
    shelf.packsAddScreenText->color.a = 0;
    engine::Label& status =
        *ui.labelObject("Store Status", &panel, {0.5f, 0}, {0, 150}, {columnWidth - 60, 44}, "", 32, gold);
    constexpr std::array<int, 6> packs{200, 420, 900, 2000, 12000, 75000};
    // Two columns of three: 2 * 220 + 20 = 460 of the 480 units across, and 3 * 160 + 2 * 20 =
    // 520, the full height. A seventh pack would need a fourth row and more height.
    GameObject& grid = ui.rect("Coin Packs", &panel, {0.5f, 1}, {0, -130}, {columnWidth - 60, 520})->gameObject();
    auto* layout = grid.addComponent<engine::GridLayout>();
    layout->columns = 2;
    layout->cellSize = {220, 160};
    layout->spacing = {20, 20};
    for (int coins : packs) {
        const std::string id = "coins" + std::to_string(coins);
        GameObject& pack = ui.rect(id + " Button", &grid, {0.5f, 0.5f}, {0, 0}, layout->cellSize)->gameObject();
        ui.image(pack, {0.98f, 0.8f, 0.4f, 1}, "ui.card");
        ui.decoration("Coin Icon", pack, {0.5f, 1}, {0, -10}, {56, 56}, "ui.icon.coin");
        ui.labelObject(id + " Amount", &pack, {0.5f, 0}, {0, 44}, {200, 48}, std::to_string(coins), 42, ink);
        ui.button(pack, [&status] { status.text = "store unavailable"; });
    }
    ui.pill("Coin Menu Close Button", panel, {0.5f, 0}, {0, 34}, {260, 96}, buttonColour, "ui.icon.back", "Back", 42,
            [&veil = veil, &status, &menu] {
                // Cleared so that the next opening does not begin with an old message.
                status.text.clear();
                veil.setActive(false);
                // Opened from the booster shop for want of coins: back to the shop.
                const bool elsewhere = (menu.startObject && menu.startObject->activeSelf()) ||
                                       (menu.selectMapsObject && menu.selectMapsObject->activeSelf());
                // With the main panel or the world list active, closing just uncovers that screen;
                // with neither, the shop comes back, as nothing else would be showing.
                if (!elsewhere && menu.menuBuyBooster) menu.menuBuyBooster->setActive(true);
            });
    veil.setActive(false);
    return veil;
}

void privacyGate(const Layout& ui, GameObject& canvas, StartGame& menu) {
    const auto [gate, panel] = ui.dialog("Privacy Panel", canvas, {columnWidth, 700}, "Privacy Policy");
    menu.menuPrivacyPolicy = &gate;
    ui.labelObject("Privacy Text", &panel, {0.5f, 1}, {0, -130}, {columnWidth - 60, 180},
                   "Before you play, please read\nhow Chainfall uses and keeps\nyour data.", 30);
    ui.pill("Read Policy Button", panel, {0.5f, 1}, {0, -330}, {380, 84}, roundColour, "ui.icon.policy", "Read the policy", 30,
            [&menu] { menu.Privacy_Policy(); });
    menu.toggle1 = &ui.toggle("Privacy Toggle", panel, {0, 0}, {40, 170}, 64);
    ui.labelObject("Privacy Toggle Text", &panel, {0, 0}, {118, 176}, {columnWidth - 150, 52},
                   "I accept the privacy policy", 28)
        ->align = engine::TextAlign::Left;
    GameObject& accept = ui.pill("Accept Button", panel, {0.5f, 0}, {0, 40}, {300, 100}, look::goColour, "", "Accept", 48,
                                 [&menu] { menu.StartGame_Button(); });
    // pill() returns the face that carries the button, so the component is found on that object.
    menu.startGame_Button = accept.getComponent<engine::Button>();
}

// Where quitting leads when the game cannot close itself (a web page): a goodbye, and the way back.
void quitCard(const Layout& ui, GameObject& canvas, StartGame& menu) {
    const auto [card, panel] = ui.dialog("Quit Card", canvas, {columnWidth, 560}, "Thanks for playing!");
    menu.quitCard = &card;
    ui.labelObject("Quit Text", &panel, {0.5f, 1}, {0, -150}, {columnWidth - 70, 170},
                   "Your progress is saved.\nClose the page when you are done,\nor play on.", 32);
    ui.pill("Play On Button", panel, {0.5f, 0}, {0, 40}, {300, 100}, look::goColour, "ui.icon.play", "Play on", 44,
            [&card = card] { card.setActive(false); });
    card.setActive(false);
}

// A button of the level select: its number, a lock while closed, and three star places.
void buildLevelButton(GameObject& o) {
    // The template gets a bare object, so a Layout is made from the object's own scene. Number,
    // lock and stars are handed to LevelButton; the text stays empty and the button has no
    // listener yet.
    Layout ui{o.scene()};
    auto* rt = o.addComponent<RectTransform>();
    // The same size as the grid cells in buildMapsScene(), 86 by 100.
    rt->sizeDelta = {86, 100};
    ui.image(o, levelColour, tileSprite);
    o.addComponent<engine::Button>();
    auto* lv = o.addComponent<LevelButton>();
    lv->LevelText = ui.labelObject("Label", &o, {0.5f, 0.5f}, {0, 12}, {80, 56}, "", 44, ink);
    lv->Lock = &ui.decoration("Lock", o, {0.5f, 0.5f}, {0, 12}, {48, 48}, "ui.icon.lock", {0.45f, 0.42f, 0.6f, 1}).gameObject();
    // Places 26 wide at steps of 26 touch side by side and fill 78 of the 86 units; the middle one
    // is 4 higher.
    constexpr std::array<float, 3> starX{-26, 0, 26};
    std::array<GameObject*, 3> stars{};
    for (size_t i = 0; i < starX.size(); ++i) {
        GameObject& place = ui.decoration("Star Place " + std::to_string(i + 1), o, {0.5f, 0}, {starX[i], 6 + (i == 1 ? 4.0f : 0.0f)},
                                          {26, 26}, "ui.star.empty")
                                .gameObject();
        // The filled star lies on its empty place, so switching it on covers the place and
        // switching it off uncovers it, without moving anything.
        stars[i] = &ui.decoration("Star", place, {0.5f, 0.5f}, {0, 0}, {26, 26}, "ui.star").gameObject();
        stars[i]->setActive(false);
    }
    lv->Star1 = stars[0];
    lv->Star2 = stars[1];
    lv->Star3 = stars[2];
}

}  // namespace

// The order has two reasons. Later objects lie over earlier ones, so the panels come first and the
// dialogs after the counter. And mainPanel() fills startObject, coinCounter() fills totalCoins and
// boosterShop() returns the shelf, which the calls after them need.
void buildStartScene(engine::Scene& scene) {
    // Lives until the function returns, so it ends after all objects below are made and linked.
    engine::Scene::Batch batch(scene);
    const Layout ui{scene};
    GameObject& canvas = ui.canvas(panelColour);
    GameObject& menuObject = *scene.createObject("StartGame");
    auto& menu = *menuObject.addComponent<StartGame>();
    mainPanel(ui, canvas, menu);
    worldSelection(ui, canvas, menu);
    // The coin counter stays on top of the panels, under the dialogs.
    engine::Button& coinsButton = coinCounter(ui, canvas, menu);
    ShopCoins& shop = boosterShop(ui, canvas, menu);
    GameObject& coins = coinMenu(ui, canvas, menu, shop);
    // Added here because the coin menu is made after the counter. The banner goes before the
    // dialog opens.
    coinsButton.addListener([&coins] {
        AdmobController::setBanner(false);
        coins.setActive(true);
    });
    sellCoinPacks(ui, canvas, coins);
    buildDailyRewards(scene, canvas, *menu.startObject, menu.totalCoins);
    InAppUpdate::build(ui, canvas);
    privacyGate(ui, canvas, menu);
    quitCard(ui, canvas, menu);
    // The first main menu brings the ad controller; later ones find it living and drop theirs.
    GameObject& ads = *scene.createObject("AdmobController");
    ads.addComponent<AdmobController>();
    ads.addComponent<AdScreen>();
}

void buildMapsScene(engine::Scene& scene, int world) {
    // The world picks a hue and a Maps value below, so a number outside the range is replaced
    // before use: 0 or worldCount + 1 builds world 1 after an error in the log.
    if (world < 1 || world > progress::worldCount) {
        scene.engine().log().error("Maps scene: no world " + std::to_string(world) + "; world 1 is shown");
        world = 1;
    }
    engine::Engine& engine = scene.engine();
    // Templates are kept by the engine, not by the scene: a later level select finds this one
    // registered and does not add it twice.
    if (!engine.templates().has(levelButtonTemplate)) engine.templates().add(levelButtonTemplate, buildLevelButton);

    engine::Scene::Batch batch(scene);
    const Layout ui{scene};
    const Color hue = worldColours[static_cast<size_t>(world - 1)];
    GameObject& canvas = ui.canvas(hue);
    auto& manager = *scene.createObject("LevelManager")->addComponent<LevelManager>();
    // Relies on the Maps values counting from 0 in world order: world 1 becomes value 0.
    manager.ChooseMaps = static_cast<LevelManager::Maps>(world - 1);
    manager.levelButton = levelButtonTemplate;
    // The captions are numbers within the world, from 1 again in each, not counted across worlds.
    for (int n = 1; n <= progress::levelsPerWorld; ++n) manager.LevelList.push_back({std::to_string(n)});
    // The title and the hint on dark pills: the world's hue may be as light as the gold.
    GameObject& plate = ui.rect("Title Plate", &canvas, {0.5f, 1}, {0, -40}, {320, 100})->gameObject();
    ui.image(plate, pillColour, buttonSprite, false);
    manager.title = ui.labelObject("Title", &plate, {0.5f, 0.5f}, {0, 2}, {284, 80}, "", 50, gold);
    ui.round("Back Button", canvas, {0, 1}, {24, -24}, 84, "ui.icon.back", "", [&manager] { manager.Back(); });

    // Five pages of twenty levels, swiped sideways; the middle one is shown larger. The viewport is a
    // column wide, so the next page never peeks in cut on a wide screen.
    RectTransform& view = *ui.rect("Level Pages", &canvas, {0.5f, 0.5f}, {0, -30}, {columnWidth, -260});
    // Stretched vertically, the view is 1280 - 260 = 1020 high around y = -30: from 160 below the
    // top edge, under the title plate that ends at 140, to 100 above the bottom.
    view.setAnchors({0.5f, 0}, {0.5f, 1});
    auto* scroll = view.gameObject().addComponent<engine::ScrollView>();
    scroll->clamped = false;
    scroll->deceleration = 0.01f;  // a flick turns a page or two, not the whole world
    RectTransform& pages = *ui.stretched("Pages", &view.gameObject());
    scroll->content = &pages;
    auto* snap = pages.gameObject().addComponent<ScrollingSnap>();
    snap->scrollRect = scroll;
    // Must equal the number of pages put into instPannels by the loop below.
    snap->pannelCount = 5;
    snap->pannelOffset = 60;
    snap->snapSpeed = 10;
    snap->scaleOffset = 1.5f;
    snap->scaleSpeed = 10;
    // Addresses of the manager's fields, so that the loop can store the page objects in them; the
    // order here is the order of the pages.
    const std::array<GameObject**, 5> spacers{&manager.Spacer1, &manager.Spacer2, &manager.Spacer3, &manager.Spacer4,
                                              &manager.Spacer5};
    for (size_t i = 0; i < spacers.size(); ++i) {
        // Page 0 starts at 1 and is named Levels 1-20; page 4 starts at 81 and ends at 100.
        const int first = static_cast<int>(i) * 20 + 1;
        RectTransform& page = *ui.rect("Levels " + std::to_string(first) + "-" + std::to_string(first + 19),
                                       &pages.gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 540});
        auto* grid = page.gameObject().addComponent<engine::GridLayout>();
        // Twenty buttons in four columns make five rows: 4 * 86 + 3 * 18 = 398 of the page's 400
        // units, and 5 * 100 + 4 * 10 = 540, its whole height.
        grid->columns = 4;
        grid->cellSize = {86, 100};
        grid->spacing = {18, 10};
        *spacers[i] = &page.gameObject();
        snap->instPannels.push_back(&page);
    }
    // Comes after the loop, since front() on an empty vector is undefined.
    snap->pannelPrefab = snap->instPannels.front();

    GameObject& row = ui.rect("Page Dots", &canvas, {0.5f, 0}, {0, 130}, {200, 28})->gameObject();
    auto* dots = row.addComponent<PageDots>();
    dots->pages = snap;
    // One dot for each page, in page order, at x = -80, -40, 0, 40 and 80; with dots 22 wide they
    // span 182 of the row's 200 units.
    for (size_t i = 0; i < spacers.size(); ++i)
        dots->dots.push_back(&ui.decoration("Page " + std::to_string(i + 1) + " Dot", row, {0.5f, 0.5f},
                                            {(static_cast<float>(i) - 2) * 40, 0}, {22, 22}, "ui.dot"));
    GameObject& hint = ui.rect("Swipe Hint Plate", &canvas, {0.5f, 0}, {0, 52}, {400, 56})->gameObject();
    ui.image(hint, pillColour, buttonSprite, false);
    ui.labelObject("Swipe Hint", &hint, {0.5f, 0.5f}, {0, 1}, {360, 40}, "Swipe for more levels", 28);
}

}  // namespace progression
