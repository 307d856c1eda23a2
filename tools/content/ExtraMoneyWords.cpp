#include "content/ExtraMoneyWords.h"

namespace content {

const std::vector<ExtraMoneyPageWords>& ExtraMoneyPages() {
    static const std::vector<ExtraMoneyPageWords> pages = {
        // The money a stage pays is the score its panel counts; the
        // result's "Stage Score" is what the total score gains.
        {"Extra Money",
         {"Every point on a stage's panel is paid to you as", "money for upgrades. The result's Stage Score adds",
          "a fifth more for each stage cleared before it."}},
        {"Big Groups Pay More",
         {"A group scores its size times itself until its", "colour is upgraded: 10 eggs pay 100, 20 pay 400.",
          "One click on 20 beats two clicks on 10 (200)."}},
        {"Tablets",
         {"A tablet adds to its group's size before it", "is squared: small +1, medium +5, large +10.",
          "So 10 eggs with a large tablet pay 400."}},
        {"The Special Egg",
         {"The special egg takes every egg of its colour", "and adds 10. A click on 20 eggs sends 1 large,",
          "2 medium and 4 small tablets into eggs to come."}},
        {"Clear the Board",
         {"Take 80 % of the board in one click: x2.", "90 %: x3. The whole board at once: x7!",
          "72 of 90 eggs pay 10,368 instead of 5,184."}},
        {"The Combo Shot",
         {"With the combo shot (200,000) each click made", "while eggs still fall raises the combo: 10 eggs",
          "at combo 3 show 130 and add 110, not 100."}},
        // Angels start asleep in every stage: their windows wake them.
        {"Angel Eggs",
         {"Woken at their windows, angel eggs clear eggs you", "cannot click, 1 point each, more in a combo. They",
          "cost 15,000, 60,000 and 100,000. Own 3: they play."}},
        {"Spend It Well",
         {"A bigger board costs from 5,000; a colour from", "500,000. Then its groups of 20 pay 666, not",
          "400, and more as the other colours follow."}},
    };
    return pages;
}

const char* LinkButtonCaption(int kind) {
    switch (kind) {
        case 0: return "Help Page";
        case 1: return "Web Page";
        case 2: return "News Page";
        default: return "";
    }
}

const char* LinkPurpose(int kind) {
    switch (kind) {
        case 0: return "help";
        case 1: return "web";
        case 2: return "news";
        default: return "";
    }
}

std::string LinkSentence(const std::vector<int>& setKinds) {
    if (setKinds.empty())
        return std::string();
    if (setKinds.size() == 1)
        return std::string("The button below opens the game's ") + LinkPurpose(setKinds[0]) + " page.";
    std::string sentence = "The buttons open the game's ";
    for (size_t i = 0; i < setKinds.size(); ++i) {
        if (i > 0)
            sentence += i + 1 == setKinds.size() ? " and " : ", ";
        sentence += LinkPurpose(setKinds[i]);
    }
    return sentence + " pages.";
}

}  // namespace content
