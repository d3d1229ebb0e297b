/*
 * Builds the daily gift's objects and hands them to a `DailyRewards` component, which runs them
 * afterwards. `buildDailyRewards` fills in the reward list and icons first, because the panel is
 * laid out from them, then makes the menu button and the panel. The buttons get no action here:
 * `DailyRewards::Initialize` attaches them at start, and its readiness checks fill the empty texts
 * and choose which parts show. The `kinds` table supplies the pictures for both the list and the
 * component.
 */
#include "progression/DailyRewardsPanel.h"

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/BoosterPictures.h"
#include "progression/DailyRewards.h"
#include "progression/UiBuilder.h"

using DailyRewardSystem::DailyRewards;
using DailyRewardSystem::RewardIcon;
using DailyRewardSystem::RewardType;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using progression::UiBuilder;

namespace {

const Color gold{1, 0.84f, 0.32f, 1};
const Color giftColour{0.93f, 0.36f, 0.52f, 1};
const Color veilColour{0.02f, 0.01f, 0.08f, 0.62f};
const Color ink{0.16f, 0.13f, 0.3f, 1};

// A reward kind as the panel shows it.
struct Kind {
    const char* caption;
    RewardIcon icon;
};
// Indexed by the numeric value of `RewardType`, so the entries must stay in the enum's order.
// `buildDailyRewards` also copies the icons from here by position. A new reward kind needs an
// entry here and an icon in that function.
const std::array<Kind, 7> kinds{{{"Coins", {"ui.icon.coin", {1, 1, 1, 1}}},
                                 {"Shovel", {progression::boosterPicture::shovel.sprite, progression::boosterPicture::shovel.tint}},
                                 {"Vertical", {progression::boosterPicture::lineV.sprite, progression::boosterPicture::lineV.tint}},
                                 {"Horizontal", {progression::boosterPicture::lineH.sprite, progression::boosterPicture::lineH.tint}},
                                 {"Bomb", {progression::boosterPicture::bomb.sprite, progression::boosterPicture::bomb.tint}},
                                 {"Colour clear", {progression::boosterPicture::colourClear.sprite, progression::boosterPicture::colourClear.tint}},
                                 {"Board clear", {progression::boosterPicture::boardClear.sprite, progression::boosterPicture::boardClear.tint}}}};
// The index is not checked: `type` must be one of the seven kinds.
const Kind& kindOf(RewardType type) { return kinds[static_cast<size_t>(type)]; }

// A button with a caption; its pictures let its presses through.
engine::Button& captionButton(UiBuilder& ui, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size,
                              Color colour, const std::string& caption) {
    GameObject& face = ui.rect(name, &parent, anchor, at, size)->gameObject();
    ui.image(face, colour, progression::look::buttonSprite);
    // The caption scales with the button: a size of 280 by 100 gives a text box of 250 by 60 and a
    // text size of 42.
    ui.labelObject("Caption", &face, {0.5f, 0.5f}, {0, 3}, {size.x - 30, size.y * 0.6f}, caption, size.y * 0.42f);
    return *face.addComponent<engine::Button>();
}

// The gift on the main menu: its icon, the time left, and a badge while a reward is ready.
void giftButton(UiBuilder& ui, GameObject& mainPanel, DailyRewards& rewards) {
    const Vec2 size{300, 92};
    GameObject& face = ui.rect("Daily Reward Button", &mainPanel, {0.5f, 0}, {0, 284}, size)->gameObject();
    ui.image(face, giftColour, progression::look::buttonSprite);
    // Measured from the centre of the face: -300 / 2 + 50 puts the icon at -100, left of the two
    // texts, which are shifted right by 20.
    ui.icon(face, "Gift Icon", {-size.x / 2 + 50, 4}, 60, "ui.icon.gift");
    ui.labelObject("Caption", &face, {0.5f, 0.5f}, {20, 16}, {190, 36}, "Daily gift", 32);
    // Left empty here; the first readiness check writes the hours left or "Ready!".
    rewards.giftStatusText = ui.labelObject("Daily Reward Time", &face, {0.5f, 0.5f}, {20, -18}, {190, 30}, "", 26);
    GameObject& badge = ui.rect("Daily Reward Ready", &face, {1, 1}, {8, 8}, {44, 44})->gameObject();
    ui.image(badge, {0.95f, 0.2f, 0.2f, 1}, "ui.dot");
    // The badge overlaps the button's corner, so it must not catch presses meant for the button
    // below it.
    badge.getComponent<engine::Image>()->raycastTarget = false;
    ui.labelObject("Mark", &badge, {0.5f, 0.5f}, {0, 1}, {40, 40}, "!", 30);
    // Shown and hidden by `ActivateReward` and `DesactivateReward`.
    rewards.rewardsNotification = &badge;
    rewards.openButton = face.addComponent<engine::Button>();
}

// One day of the list: its number, what it gives, and the marker of the next reward.
void listEntry(UiBuilder& ui, GameObject& grid, DailyRewards& rewards, int index) {
    const DailyRewardSystem::Reward& reward = rewards.rewardsDB.GetReward(index);
    const Kind& kind = kindOf(reward.Type);
    // Names and days count from 1 while the list counts from 0: index 0 becomes "Reward 1" and
    // "Day 1".
    const std::string name = "Reward " + std::to_string(index + 1);
    // The position is only a placeholder, as the grid layout places the tiles.
    GameObject& tile = ui.centred(name, &grid, {0, 0}, {116, 150})->gameObject();
    ui.image(tile, {1, 1, 1, 0.9f}, progression::look::tileSprite);
    tile.getComponent<engine::Image>()->raycastTarget = false;
    ui.labelObject(name + " Day", &tile, {0.5f, 1}, {0, -8}, {100, 26}, "Day " + std::to_string(index + 1), 22)->color = ink;
    ui.icon(tile, name + " Icon", {0, 12}, 54, kind.icon.sprite.c_str(), kind.icon.colour);
    ui.labelObject(name + " Kind", &tile, {0.5f, 0}, {0, 34}, {104, 22}, kind.caption, 13)->color = ink;
    ui.labelObject(name + " Amount", &tile, {0.5f, 0}, {0, 8}, {100, 28}, "+" + std::to_string(reward.Amount), 24)->color = ink;
    // The marker hangs below its tile, in the gap the grid leaves between rows.
    GameObject& marker = ui.rect(name + " Marker", &tile, {0.5f, 0}, {0, -30}, {96, 30})->gameObject();
    ui.image(marker, gold, progression::look::buttonSprite);
    marker.getComponent<engine::Image>()->raycastTarget = false;
    ui.labelObject(name + " Marker Text", &marker, {0.5f, 0.5f}, {0, 1}, {90, 26}, "Next", 20)->color = ink;
    // Markers must be added in list order, because `MarkOffered` compares a marker's position here
    // with `nextRewardIndex`.
    rewards.rewardMarkers.push_back(&marker);
}

// Builds the panel inside a full-size veil. The veil is what opens and closes, and everything in
// the frame goes with it.
void panel(UiBuilder& ui, GameObject& canvas, DailyRewards& rewards) {
    GameObject& veil = ui.stretched("Daily Reward Panel", &canvas)->gameObject();
    ui.image(veil, veilColour);
    const Vec2 size{540, 900};
    GameObject& frame = ui.centred("Daily Reward Frame", &veil, {0, 0}, size)->gameObject();
    ui.image(frame, progression::look::panelColour, progression::look::panelSprite);
    ui.labelObject("Daily Reward Title", &frame, {0.5f, 1}, {0, -36}, {size.x - 60, 80}, "Daily Rewards", 54)->color = gold;
    // The open and close actions switch this object, so it has to be the outermost one.
    rewards.rewardsCanvas = &veil;

    GameObject& grid = ui.rect("Reward List", &frame, {0.5f, 1}, {0, -130}, {size.x - 40, 350})->gameObject();
    auto* layout = grid.addComponent<engine::GridLayout>();
    // Four tiles of 116 with three gaps of 8 take 488 of the 500 available. Two rows take 150 + 44
    // + 150 = 344 of the 350 in height, so the list has room for eight entries; a longer one would
    // run into the panels below.
    layout->columns = 4;
    layout->cellSize = {116, 150};
    layout->spacing = {8, 44};
    for (int i = 0; i < rewards.rewardsDB.rewardsCount(); ++i) listEntry(ui, grid, rewards, i);

    // The waiting and ready panels share the same place in the frame. Each readiness check shows
    // one and hides the other, so they are not seen together.
    GameObject& waiting = ui.rect("Waiting Panel", &frame, {0.5f, 1}, {0, -520}, {size.x - 60, 220})->gameObject();
    rewards.timeDownRewardText = ui.labelObject("Waiting Text", &waiting, {0.5f, 0.5f}, {0, 0}, {size.x - 80, 120}, "", 34);
    rewards.timeDownRewardText->wordWrap = true;
    rewards.noMoreRewardsPanel = &waiting;

    GameObject& ready = ui.rect("Ready Panel", &frame, {0.5f, 1}, {0, -520}, {size.x - 60, 230})->gameObject();
    // The coin is a first picture only; `ActivateReward` replaces it with the offered reward's
    // sprite and tint.
    rewards.rewardImage = ui.icon(ready, "Offered Reward Image", {-90, 60}, 100, "ui.icon.coin").getComponent<engine::Image>();
    rewards.rewardAmountText = ui.labelObject("Offered Reward Amount", &ready, {0.5f, 0.5f}, {60, 60}, {200, 70}, "", 58);
    rewards.rewardAmountText->color = gold;
    rewards.claimButton = &captionButton(ui, "Claim Button", ready, {0.5f, 0}, {0, 6}, {280, 100}, progression::look::goColour, "Claim");
    rewards.readyPanel = &ready;

    rewards.closeButton =
        &captionButton(ui, "Daily Reward Close Button", frame, {0.5f, 0}, {0, 34}, {260, 96}, progression::look::buttonColour, "Back");
    // Hidden last, once all is built; the gift button opens it.
    veil.setActive(false);
}

}  // namespace

void buildDailyRewards(engine::Scene& scene, GameObject& canvas, GameObject& mainPanel, engine::Label* coins) {
    UiBuilder ui{scene};
    // The component lives on an object of its own, not on the panel, so closing the panel does not
    // deactivate the countdown.
    GameObject& holder = *scene.createObject("Daily Rewards");
    auto& rewards = *holder.addComponent<DailyRewards>();
    // Must be set before `panel` runs, which makes one tile and one marker per reward in it.
    rewards.rewardsDB = DailyRewardSystem::RewardsDatabase::standard();
    rewards.coinsText = coins;
    rewards.player = holder.addComponent<engine::AudioSource>();
    // Same order as `kinds`, since the loop below pairs them by index; the array must have at
    // least as many entries as that table.
    RewardIcon* icons[] = {&rewards.iconCoinsSprite,      &rewards.iconShovelSprite,         &rewards.iconBomVeticalSprite,
                           &rewards.iconBomHorizontalSprite, &rewards.iconBomBoombSprite,    &rewards.iconBomSpecialFiveSprite,
                           &rewards.iconBomSpecialSixSprite};
    for (size_t i = 0; i < kinds.size(); ++i) *icons[i] = kinds[i].icon;
    giftButton(ui, mainPanel, rewards);
    panel(ui, canvas, rewards);
}
