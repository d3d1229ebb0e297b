#pragma once

namespace engine {
class GameObject;
}
namespace progression {
struct UiBuilder;
}

class BuyingConsumablesCoins;

// Puts the main menu's coin packs on sale through the store: each "coinsN Button" of `coinMenu`
// buys its pack, shows its price under the amount, and "Store Status" tells what went wrong; the
// store's purchase sheet lies over `canvas`.
BuyingConsumablesCoins& sellCoinPacks(const progression::UiBuilder& ui, engine::GameObject& canvas, engine::GameObject& coinMenu);
