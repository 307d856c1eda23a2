// Words the generator paints into the pictures of the profile screen's
// messages and of the play scene's pop-ups, kept apart from the painting so
// that tests can hold them against what the game does.
#pragma once

#include <string>
#include <vector>

namespace content {

struct CardWords {
    std::string sprite;              // the sprite whose picture shows them
    std::string title;
    std::vector<std::string> lines;  // at most three
};

// The profile screen's four message pictures: pick a player first, delete?,
// the name is taken, the name cannot be used.
const std::vector<CardWords>& ProfileMessages();

// How an open pop-up is closed, on the tip pages and on the trophy cards.
extern const char* const kPopupCloseHint;

}  // namespace content
