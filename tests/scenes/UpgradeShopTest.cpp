#include <gtest/gtest.h>

#include <string>

#include "play/GameProgress.h"
#include "scenes/UpgradeShop.h"

namespace {

using namespace upgrade_shop;

std::string Text(const String& s) { return s.GetData(); }

TEST(UpgradeShop, PricesFollowTheTables) {
    const int board[7] = {5000, 20000, 45000, 90000, 125000, 900000, 2500000};
    for (int l = 0; l < 7; ++l) EXPECT_EQ(BoardUpgradePrice(l), board[l]) << "board level " << l;
    EXPECT_EQ(AngelEggPrice(0), 15000);
    EXPECT_EQ(AngelEggPrice(1), 60000);
    EXPECT_EQ(AngelEggPrice(2), 100000);
    const int egg[4] = {500000, 2000000, 4000000, 6500000};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EggUpgradePrice(i, 0), egg[i]) << "colour " << i;
    // Levels far outside the game's range neither overflow nor wrap negative.
    EXPECT_EQ(BoardUpgradePrice(100000), 2147483647);
    EXPECT_EQ(AngelEggPrice(-100000), 2147483647);
}

TEST(UpgradeShop, FirstVisitOffersTheFirstLevels) {
    GameProgress p;
    p.SetMode(kGameModeClassic);
    const UpgradeCaptions c = Captions(p);
    EXPECT_EQ(Text(c.board.sCaption), "Upgrade Board1 ( 5,000 ) ");
    EXPECT_EQ(Text(c.angelEgg.sCaption), "Buy Angelegg1 ( 15,000 ) ");
    EXPECT_EQ(Text(c.comboShot.sCaption), "Buy Combo Shot ( 200,000 ) ");
    EXPECT_EQ(Text(c.eggColour[0].sCaption), "Upgrade Egg 1 ( 500,000 ) ");
    EXPECT_TRUE(c.board.bEnabled && c.angelEgg.bEnabled && c.comboShot.bEnabled && c.eggColour[0].bEnabled);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Text(c.eggColour[i].sCaption), "Cannot Upgrade Egg");
        EXPECT_FALSE(c.eggColour[i].bEnabled);
    }
    EXPECT_EQ(Text(c.sMoney), "0");
    EXPECT_EQ(Text(c.sScore), "0");
    EXPECT_FALSE(c.bAutoPlayEnabled);
}

TEST(UpgradeShop, ComboShotNeedsTheWholePrice) {
    GameProgress p;
    p.SetMoney(199999);
    EXPECT_EQ(BuyComboShot(p), 0);
    EXPECT_EQ(p.GetMoney(), 199999);
    EXPECT_EQ(p.GetComboShot(), 0);
    p.SetMoney(200000);
    EXPECT_EQ(BuyComboShot(p), 1);
    EXPECT_EQ(p.GetMoney(), 0);
    EXPECT_EQ(p.GetComboShot(), 1);
    p.SetMoney(500000);
    EXPECT_EQ(BuyComboShot(p), 0) << "bought once only";
    const UpgradeCaptions c = Captions(p);
    EXPECT_EQ(Text(c.comboShot.sCaption), "You Have Combo Shot");
    EXPECT_FALSE(c.comboShot.bEnabled);
}

TEST(UpgradeShop, EggColoursOpenOneAfterAnother) {
    GameProgress p;
    p.SetMoney(20000000);
    EXPECT_EQ(BuyEggUpgrade(p, 1), 0) << "colour 1 before colour 0";
    EXPECT_EQ(BuyEggUpgrade(p, 4), 0);
    EXPECT_EQ(BuyEggUpgrade(p, -1), 0);
    EXPECT_EQ(BuyEggUpgrade(p, 0), 1);
    EXPECT_EQ(p.GetMoney(), 19500000);
    EXPECT_EQ(p.GetEggLevel(0), 1);
    EXPECT_EQ(BuyEggUpgrade(p, 0), 0) << "an upgraded colour is not sold again";

    const UpgradeCaptions c = Captions(p);
    EXPECT_EQ(Text(c.eggColour[0].sCaption), "Upgraded Egg1");
    EXPECT_FALSE(c.eggColour[0].bEnabled);
    EXPECT_EQ(Text(c.eggColour[1].sCaption), "Upgrade Egg 2 ( 2,000,000 ) ");
    EXPECT_TRUE(c.eggColour[1].bEnabled);
    EXPECT_EQ(Text(c.eggColour[2].sCaption), "Cannot Upgrade Egg");
    EXPECT_EQ(Text(c.sMoney), "19,500,000");
}

TEST(UpgradeShop, LimitsStopTheBoardAndTheAngelEggs) {
    GameProgress p;
    p.SetMoney(100000000);
    int bought = 0;
    while (BuyBoard(p)) ++bought;
    EXPECT_EQ(bought, 7);
    EXPECT_EQ(p.GetBoardSize(), 7);
    bought = 0;
    while (BuyAngelEgg(p)) ++bought;
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(p.GetMoney(), 100000000 - 3685000 - 175000);

    const UpgradeCaptions c = Captions(p);
    EXPECT_EQ(Text(c.board.sCaption), "Maximum Board Size");
    EXPECT_FALSE(c.board.bEnabled);
    EXPECT_EQ(Text(c.angelEgg.sCaption), "Maximum Angelegg");
    EXPECT_FALSE(c.angelEgg.bEnabled);
    EXPECT_TRUE(c.bAutoPlayEnabled);
}

TEST(UpgradeShop, TooLittleMoneyBuysNothing) {
    GameProgress p;
    p.SetMoney(4999);
    EXPECT_EQ(BuyBoard(p), 0);
    EXPECT_EQ(BuyAngelEgg(p), 0);
    EXPECT_EQ(BuyEggUpgrade(p, 0), 0);
    EXPECT_EQ(p.GetMoney(), 4999);
    EXPECT_EQ(p.GetBoardSize(), 0);
    p.SetMoney(5000);
    EXPECT_EQ(BuyBoard(p), 1);
    EXPECT_EQ(p.GetMoney(), 0);
    EXPECT_EQ(Text(Captions(p).board.sCaption), "Upgrade Board2 ( 20,000 ) ");
}

}  // namespace
