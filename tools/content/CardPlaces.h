// Where the cards that the generator writes words on lie on their screens,
// shared with the content checks, which look for anything drawn over their
// borders.
#pragma once

#include <cstdint>

namespace content {

// A card painted with PaintCard: its rectangle on the screen, its corner
// radius and its border's colour.
struct CardPlace {
    int x, y, w, h;
    int radius;
    uint32_t border;
};

// The loading screen's title card.
constexpr CardPlace kLoadingCard{120, 96, 400, 150, 28, 0x2F6FA8};
// The hall of fame's card, under the trophies, the ribbon and the title.
constexpr CardPlace kHallCard{6, 8, 628, 464, 22, 0xD8981A};

// Anything written or laid on a card keeps this far inside its rectangle:
// the 3-pixel border and a little air.
constexpr int kCardInset = 6;

} // namespace content
