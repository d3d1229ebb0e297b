/*
 * Builds two views of the same six boosters: the bar used during a level and the shop menu that
 * sells them. Both walk one table of faces, so order, pictures and names agree between them. On
 * the bar each face makes a tile with its booster component, a stock badge and a glow; in the shop
 * it makes a row whose labels and purchase action are tied to MenuItemGame through member
 * pointers. The builders only create and wire objects, while the booster and menu components
 * handle the taps.
 */
#include "progression/BoosterScreen.h"

#include <array>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "kinds/boosters/BombBoost.h"
#include "kinds/boosters/HBoost.h"
#include "kinds/boosters/MenuItemGame.h"
#include "kinds/boosters/ShovelBoost.h"
#include "kinds/boosters/Special5Boost.h"
#include "kinds/boosters/Special6Boost.h"
#include "kinds/boosters/VBoost.h"
#include "progression/BoosterPictures.h"
#include "progression/UIManager.h"
#include "progression/GameData.h"
#include "progression/StoredAmountLabel.h"
#include "progression/UiBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::Vec2;

namespace progression {

namespace {

const Color gold{1, 0.84f, 0.3f, 1};
const Color stockBadge{0.12f, 0.1f, 0.3f, 0.85f};

// The bar's order, with each kind's picture and its place in the shop's list.
struct Face {
    // Also the base of the object names, such as "HBoost Badge" on the bar and "Buy HBoost" in the
    // shop.
    const char* name;
    const char* caption;
    BoosterPicture picture;
    // Adds the booster component of this kind to a tile and returns it as its base class.
    Booster* (*make)(GameObject&);
    int MenuItemGame::*price;
    // These two say which label fields of the menu receive this row's price and stock texts.
    engine::Label* MenuItemGame::*priceText;
    engine::Label* MenuItemGame::*stockText;
    void (MenuItemGame::*buy)();
};

// A glowing frame around the booster that is armed.
class ArmedGlow : public engine::Component {
public:
    const Booster* booster = nullptr;
    GameObject* frame = nullptr;
    void update() override {
        // Compares with the shared selection on each update, so arming another booster moves the
        // glow without any message between tiles. The frame is a separate object from the tile
        // that carries this component, so hiding it does not stop these updates.
        if (frame) frame->setActive(booster && Booster::selected == booster);
    }
};

// Gives each kind a plain function of the same type, which lets the table store them side by side.
template <class Kind>
Booster* make(GameObject& o) {
    return o.addComponent<Kind>();
}

// In the shop's order: shovel, the two lines, bomb, colour clear, board clear.
const std::array<Face, 6>& faces() {
    // The position matters as well: the shop stores row i in girdButton[i], so reordering the
    // table changes which booster each of those slots refers to.
    static const std::array<Face, 6> list{{
        {"ShovelBoost", "Shovel", boosterPicture::shovel, make<ShovelBoost>, &MenuItemGame::amountNeededBuyShovel,
         &MenuItemGame::neededBuyShovelText, &MenuItemGame::specialShovelCurrent, &MenuItemGame::AddSpecialShovel},
        {"HBoost", "Horizontal line", boosterPicture::lineH, make<HBoost>, &MenuItemGame::amountNeededBuyH,
         &MenuItemGame::neededBuyHText, &MenuItemGame::specialHCurrent, &MenuItemGame::AddSpecialH},
        {"VBoost", "Vertical line", boosterPicture::lineV, make<VBoost>, &MenuItemGame::amountNeededBuyV,
         &MenuItemGame::neededBuyVText, &MenuItemGame::specialVCurrent, &MenuItemGame::AddSpecialV},
        {"BombBoost", "Bomb", boosterPicture::bomb, make<BombBoost>, &MenuItemGame::amountNeededBuyB,
         &MenuItemGame::neededBuyBText, &MenuItemGame::specialBCurrent, &MenuItemGame::AddSpecialB},
        {"Special5Boost", "Colour clear", boosterPicture::colourClear, make<Special5Boost>, &MenuItemGame::amountNeededBuy5,
         &MenuItemGame::neededBuy5Text, &MenuItemGame::special5Current, &MenuItemGame::AddSpecial5},
        {"Special6Boost", "Board clear", boosterPicture::boardClear, make<Special6Boost>, &MenuItemGame::amountNeededBuy6,
         &MenuItemGame::neededBuy6Text, &MenuItemGame::special6Current, &MenuItemGame::AddSpecial6},
    }};
    return list;
}

}  // namespace

// Fills the bar object that the UI manager already holds, and does nothing if there is none. Call
// it once per bar, since each call adds another layout and set of tiles.
void buildBoosterBar(UiBuilder& b, UIManager& ui) {
    GameObject* bar = ui.hBoosters;
    if (!bar) return;
    // Boosters a level does not offer leave no gap.
    auto* layout = bar->addComponent<engine::GridLayout>();
    // One column for each booster keeps the bar to a single row: six cells of 100 with five gaps
    // of 10 make 650.
    layout->columns = static_cast<int>(faces().size());
    layout->cellSize = {100, 110};
    layout->spacing = {10, 0};
    for (const Face& face : faces()) {
        const std::string name = face.name;
        GameObject& o = b.centred(name, bar, {0, 0}, {100, 110})->gameObject();
        b.image(o, look::white, look::tileSprite);
        // Under the picture and the badge, so they stay whole while it shows.
        GameObject& frame = b.decoration(name + " Glow", o, {0.5f, 0.5f}, {0, 0}, {108, 118}, "ui.icon.frame", gold).gameObject();
        b.icon(o, "Icon", {0, 8}, 70, face.picture.sprite, face.picture.tint);
        Booster& booster = *face.make(o);
        auto& glow = *o.addComponent<ArmedGlow>();
        glow.booster = &booster;
        glow.frame = &frame;
        // Hidden from the outset, so no glow shows before the first update.
        frame.setActive(false);
        // The tile's own image, added above; it must exist before this lookup.
        booster.bg = o.getComponent<engine::Image>();
        // The stock's badge sits inside the tile's corner, wide enough for "Max".
        GameObject& badge = b.rect(name + " Badge", &o, {1, 0}, {-3, 4}, {74, 38})->gameObject();
        b.image(badge, stockBadge, look::buttonSprite);
        // The badge lies over the tile, so it lets taps through to the button beneath.
        badge.getComponent<engine::Image>()->raycastTarget = false;
        booster.txt = b.labelObject(name + " Stock", &badge, {0.5f, 0.5f}, {0, 1}, {58, 30}, "", 24);
        booster.txt->color = gold;
        // The booster keeps this pointer to the plus icon, which starts hidden.
        booster.add = &b.icon(o, name + " Add", {30, 34}, 34, "ui.icon.plus", look::buttonColour);
        booster.add->setActive(false);
        // Captures the component, not the loop's variable: it sits on the same object as the
        // button.
        o.addComponent<engine::Button>()->addListener([&booster] { booster.OnClick(); });
    }
}

namespace {

// The shop's panel, and what it sells, in `root`.
void buildBoosterMenuContents(const UiBuilder& b, GameObject& root) {
    GameObject& panel = b.centred("Booster Menu Panel", &root, {0, 40}, {620, 980})->gameObject();
    b.image(panel, look::panelColour, look::panelSprite);
    b.labelObject("Title", &panel, {0.5f, 1}, {0, -30}, {560, 80}, "Boosters", 52);

    // Sits on the root rather than the panel, and the root is also what it receives as its menu
    // object. The listeners below keep a reference to it.
    auto& menu = *root.addComponent<MenuItemGame>();
    menu.MenuBuyBooster = &root;
    GameObject& coins = b.rect("Coins Row", &panel, {0.5f, 1}, {0, -120}, {560, 70})->gameObject();
    b.icon(coins, "Coin", {-170, 0}, 56, "ui.icon.coin");
    menu.totalCoinText = b.labelObject("Total Coin Text", &coins, {0.5f, 0.5f}, {-60, 0}, {150, 60}, "", 42);
    menu.totalCoinText->align = engine::TextAlign::Left;
    // Ties the label to the stored coin amount, so the text is left empty here.
    StoredAmountLabel::follow(*menu.totalCoinText, keys::Coins);
    menu.subScreenText = b.labelObject("Sub Screen Text", &coins, {0.5f, 0.5f}, {150, 0}, {160, 60}, "", 40);
    // Alpha 0 keeps this text invisible at first.
    menu.subScreenText->color = Color{1, 0.45f, 0.4f, 0};

    GameObject& grid = b.rect("Gird Button", &panel, {0.5f, 1}, {0, -200}, {560, 640})->gameObject();
    menu.GirdButton = &grid;
    auto* layout = grid.addComponent<engine::GridLayout>();
    // A single column makes a list: six rows of 96 with five gaps of 10 take 626 of the grid's 640
    // height.
    layout->columns = 1;
    layout->cellSize = {560, 96};
    layout->spacing = {0, 10};
    for (size_t i = 0; i < faces().size(); ++i) {
        const Face& face = faces()[i];
        const std::string name = face.name;
        GameObject& row = b.centred("Buy " + name, &grid, {0, 0}, {560, 96})->gameObject();
        b.image(row, Color{1, 1, 1, 0.18f}, look::tileSprite);
        b.icon(row, "Icon", {-230, 0}, 70, face.picture.sprite, face.picture.tint);
        b.labelObject("Name", &row, {0, 0.5f}, {100, 14}, {260, 44}, face.caption, 30)->align = engine::TextAlign::Left;
        Label* stock = b.labelObject(name + " Current", &row, {0, 0.5f}, {100, -22}, {260, 34}, "", 26);
        stock->align = engine::TextAlign::Left;
        // Writes the label into the field this face names, for instance specialHCurrent for the
        // horizontal line.
        menu.*face.stockText = stock;
        GameObject& price = b.rect("Price", &row, {1, 0.5f}, {-14, 0}, {170, 70})->gameObject();
        b.image(price, look::buttonColour, look::buttonSprite);
        // The whole row is the button, so the price plate must not catch the tap.
        price.getComponent<engine::Image>()->raycastTarget = false;
        b.icon(price, "Coin", {-52, 2}, 40, "ui.icon.coin");
        menu.*face.priceText = b.labelObject(name + " Price", &price, {0.5f, 0.5f}, {20, 2}, {110, 50}, "", 34);
        // Copies the member pointer and calls it on this menu, so one listener form serves all six
        // purchases.
        row.addComponent<engine::Button>()->addListener([&menu, buy = face.buy] { (menu.*buy)(); });
        menu.girdButton[i] = &row;
    }

    // Takes up part of the same area as the grid. The menu gets both objects, and the question
    // starts hidden so that the list shows first.
    GameObject& question = b.rect("Question", &panel, {0.5f, 1}, {0, -260}, {560, 400})->gameObject();
    menu.QuestionObj = &question;
    Label* ask = b.labelObject("Question Text", &question, {0.5f, 1}, {0, 0}, {540, 200},
                               "Not enough coins. Get more in the shop?", 38);
    ask->wordWrap = true;
    b.iconButton("No Button", &question, {0.5f, 0}, {-130, 20}, {200, 96}, "ui.icon.close")->addListener([&menu] { menu.No(); });
    b.iconButton("Yes Button", &question, {0.5f, 0}, {130, 20}, {200, 96}, "ui.icon.shop")->addListener([&menu] { menu.Yes(); });
    question.setActive(false);

    b.iconButton("Close Btn", &panel, {0.5f, 0}, {0, 30}, {220, 96}, "ui.icon.close")->addListener([&menu] { menu.Close(); });
}

}  // namespace

// Makes the shop's dimmed backdrop at once and leaves its contents to the builder's fill, as the
// contents argument directs. The root is handed to the UI manager straight away, so it can be
// reached whether or not the panel exists yet.
void buildBoosterMenu(UiBuilder& b, UIManager& ui, GameObject* gui, MenusMade contents) {
    // Dims and holds the board while it is open.
    GameObject& root = b.stretched("Menu Buy Booster", gui)->gameObject();
    b.image(root, Color{0, 0, 0, 0.6f});
    ui.menuItem = &root;
    // Copies the builder, so the function does not depend on the caller's one still being there
    // when it runs; the root is captured by reference and must still exist then.
    b.fill(root, contents, [b, &root] { buildBoosterMenuContents(b, root); });
    // The menu starts closed.
    root.setActive(false);
}

}  // namespace progression
