/*
 * Shows how many of each booster the player owns, copying the stored counts into the labels
 * whenever the component is enabled; unset labels are skipped.
 */
#include "progression/BoosterStocks.h"

#include <string>

#include "engine/Ui.h"
#include "progression/GameData.h"

void BoosterStocks::onEnable() {
    // The order must match `stockTexts`, since the two are paired by index.
    const std::array<int, 6> stocks{GameData::Shovel(),   GameData::BomVetical(),     GameData::BomHorizontal(),
                                    GameData::BomBoomb(), GameData::BomSpecialFive(), GameData::BomSpecialSix()};
    for (size_t i = 0; i < stocks.size(); ++i)
        if (stockTexts[i]) stockTexts[i]->text = std::to_string(stocks[i]);
}
