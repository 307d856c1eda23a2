#include "scenes/UpgradeShop.h"

#include <climits>
#include <cstdint>

#include "engine/core/FormatThousands.h"
#include "play/GameProgress.h"

namespace upgrade_shop {

namespace {

// Prices are worked in 64 bits: a record may hold any level, and a square of
// a large one would overflow an int.
int Clamp(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int64_t Square(int64_t v) { return v * v; }

int CanAfford(const GameProgress& progress, int nPrice) { return progress.GetMoney() >= nPrice; }

void Pay(GameProgress& progress, int nPrice) {
    progress.SetMoney(Clamp(static_cast<int64_t>(progress.GetMoney()) - nPrice));
}

int IsEggForSale(const GameProgress& progress, int nColour) {
    if (nColour < 0 || nColour >= kEggColourCount) return 0;
    return nColour == 0 || progress.GetEggLevel(nColour - 1) != 0;
}

String Amount(int nValue) { return FormatThousands(nValue); }

String Decimal(int nValue) { return String::FromInt(nValue, 10); }

}  // namespace

int BoardUpgradePrice(int nBoardSize) {
    const int64_t l = nBoardSize;
    const int64_t step = Square(l + 1) * 10000 / 2;
    if (l <= 2 || l == 4) return Clamp(step);
    if (l == 3) return Clamp((Square(l + 1) + 2) * 10000 / 2);
    if (l == 5) return Clamp(step * 40 / 8);
    return Clamp((step * 80 / 4 + 100000) / 2);
}

int AngelEggPrice(int nAngelEggs) {
    if (nAngelEggs <= 1) return Clamp(Square(static_cast<int64_t>(nAngelEggs) + 1) * 30000 / 2);
    return 100000;
}

int EggUpgradePrice(int nColour, int nLevel) {
    const int64_t i = nColour;
    return Clamp((i * (i + 5) + 2 * static_cast<int64_t>(nLevel) + 2) * 15625 * 32 / 2);
}

int BuyBoard(GameProgress& progress) {
    const int l = progress.GetBoardSize();
    const int price = BoardUpgradePrice(l);
    if (l >= kMaxBoardSize || !CanAfford(progress, price)) return 0;
    Pay(progress, price);
    progress.SetBoardSize(l + 1);
    return 1;
}

int BuyAngelEgg(GameProgress& progress) {
    const int a = progress.GetAngelRuzo();
    const int price = AngelEggPrice(a);
    if (a >= kMaxAngelEggs || !CanAfford(progress, price)) return 0;
    Pay(progress, price);
    progress.SetAngelRuzo(a + 1);
    return 1;
}

int BuyComboShot(GameProgress& progress) {
    const int c = progress.GetComboShot();
    if (c > 0 || progress.GetMoney() < kComboShotPrice) return 0;
    Pay(progress, kComboShotPrice);
    progress.SetComboShot(c + 1);
    return 1;
}

int BuyEggUpgrade(GameProgress& progress, int nColour) {
    if (!IsEggForSale(progress, nColour)) return 0;
    const int level = progress.GetEggLevel(nColour);
    const int price = EggUpgradePrice(nColour, level);
    if (level > 0 || !CanAfford(progress, price)) return 0;
    Pay(progress, price);
    progress.SetEggLevel(nColour, level + 1);
    return 1;
}

UpgradeCaptions Captions(const GameProgress& progress) {
    UpgradeCaptions c;
    const int l = progress.GetBoardSize();
    if (l > kMaxBoardSize - 1)
        c.board.sCaption = "Maximum Board Size";
    else
        c.board.sCaption = "Upgrade Board" + Decimal(l + 1) + " ( " + Amount(BoardUpgradePrice(l)) + " ) ";
    c.board.bEnabled = l < kMaxBoardSize;

    const int a = progress.GetAngelRuzo();
    if (a > kMaxAngelEggs - 1)
        c.angelEgg.sCaption = "Maximum Angelegg";
    else
        c.angelEgg.sCaption = "Buy Angelegg" + Decimal(a + 1) + " ( " + Amount(AngelEggPrice(a)) + " ) ";
    c.angelEgg.bEnabled = a < kMaxAngelEggs;

    const int combo = progress.GetComboShot();
    if (combo > 0)
        c.comboShot.sCaption = "You Have Combo Shot";
    else
        c.comboShot.sCaption = "Buy Combo Shot ( " + Amount(kComboShotPrice) + " ) ";
    c.comboShot.bEnabled = combo < 1;

    c.sMoney = Amount(progress.GetMoney());
    c.sScore = Amount(progress.GetTotalScore());
    c.bAutoPlayEnabled = a > kMaxAngelEggs - 1;

    // The colours are numbered from 1 for the player, as the board and the
    // angel eggs are.
    for (int i = 0; i < kEggColourCount; ++i) {
        const int level = progress.GetEggLevel(i);
        UpgradeOffer& o = c.eggColour[i];
        if (level != 0) {
            o.sCaption = "Upgraded Egg" + Decimal(i + 1);
            o.bEnabled = 0;
        } else if (IsEggForSale(progress, i)) {
            o.sCaption = "Upgrade Egg " + Decimal(i + 1) + " ( " + Amount(EggUpgradePrice(i, level)) + " ) ";
            o.bEnabled = 1;
        } else {
            o.sCaption = "Cannot Upgrade Egg";
            o.bEnabled = 0;
        }
    }
    return c;
}

}  // namespace upgrade_shop
