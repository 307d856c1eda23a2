// The upgrades sold between stages: their prices, the purchases over a
// progress record and the captions of the upgrade panel's buttons. Kept apart
// from the scene so that the rules can be read (and tested) on their own.
#pragma once

#include "engine/core/String.h"
#include "play/Board.h"  // kEggColourCount

class GameProgress;

constexpr int kMaxBoardSize = 7;
constexpr int kMaxAngelEggs = 3;
constexpr int kComboShotPrice = 200000;

// One button's caption and whether it can be pressed.
struct UpgradeOffer {
    String sCaption;
    int bEnabled = 0;
};

// What the panel shows for one progress record.
struct UpgradeCaptions {
    UpgradeOffer board;
    UpgradeOffer angelEgg;
    UpgradeOffer comboShot;
    UpgradeOffer eggColour[kEggColourCount];
    String sMoney;
    String sScore;
    int bAutoPlayEnabled = 0;
};

namespace upgrade_shop {

// Prices from the current level. Amounts that would not fit an int are held
// at the largest int (levels that far out are never for sale).
int BoardUpgradePrice(int nBoardSize);
int AngelEggPrice(int nAngelEggs);
int EggUpgradePrice(int nColour, int nLevel);

// Each buys when the limits and the money allow: the price leaves the money,
// the bought value grows by 1, and the answer is 1. Otherwise nothing changes
// and the answer is 0.
int BuyBoard(GameProgress& progress);
int BuyAngelEgg(GameProgress& progress);
int BuyComboShot(GameProgress& progress);
// A colour is for sale once the colour before it is upgraded (colour 0
// always). A colour outside 0..3 is never for sale.
int BuyEggUpgrade(GameProgress& progress, int nColour);

UpgradeCaptions Captions(const GameProgress& progress);

}  // namespace upgrade_shop
