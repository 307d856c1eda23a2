// The words of the extra-money pages: how the game really pays out, with the
// numbers its scoring and its prices give, and what each link button says.
// Kept apart from the painting so that a test can hold every number against
// the rules.
#pragma once

#include <string>
#include <vector>

namespace content {

struct ExtraMoneyPageWords {
    std::string title;
    std::vector<std::string> lines;  // at most three
};

// Pages 1 to 8, in order.
const std::vector<ExtraMoneyPageWords>& ExtraMoneyPages();

// Link kinds 0, 1 and 2 of the link file.
constexpr int kLinkKindCount = 3;
// A link button's caption.
const char* LinkButtonCaption(int kind);
// What the link is for: "help", "web" or "news" (the game's ... page).
const char* LinkPurpose(int kind);
// The sentence under a page's words about its link buttons, from their kinds
// in the page's order, only those whose link is set; empty when none is.
std::string LinkSentence(const std::vector<int>& setKinds);

}  // namespace content
