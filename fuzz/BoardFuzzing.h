#pragma once
// Shared by fuzz_board_record and the seed test. Feeds arbitrary bytes to the board record reader (resumed stages are read
// from a file the player can damage). A record that loads must load again
// from its own saved bytes and save them unchanged (the first save may
// normalise a present flag or a failed score pair), and survive a few frames
// of play.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Stream.h"
#include "play/Board.h"
#include "play/SeededRandom.h"

namespace boardfuzz {

// True when the bytes loaded as a board record (and then played a few frames).
inline bool ExerciseRecord(const uint8_t* data, size_t size)
{
    MemoryReader in(data, static_cast<unsigned>(size));
    Board board;
    if (!board.Load(&in))
        return false;
    MemoryWriter out;
    board.Save(&out);
    const std::vector<uint8_t>& saved = out.GetBytes();
    if (saved.size() != size - in.GetBytesLeft())
        std::abort();
    MemoryReader again(saved.data(), static_cast<unsigned>(saved.size()));
    Board twin;
    if (!twin.Load(&again) || again.GetBytesLeft() != 0)
        std::abort();
    MemoryWriter outAgain;
    twin.Save(&outAgain);
    if (outAgain.GetBytes() != saved)
        std::abort();

    SetRandomSeed(0);
    for (int nFrame = 0; nFrame < 8; ++nFrame) {
        const SortedGroupList& groups = board.GetGroups();
        if (groups.GetCount() > 0) {
            const Vec2 v = groups.PointAt(groups.GetCount() - 1);
            board.Click(static_cast<int>(v.x), static_cast<int>(v.y));
        }
        board.Click(nFrame % 16, nFrame);
        board.Highlight(nFrame, nFrame % 5);
        board.Update(1.0f / 60.0f, nullptr);
    }
    board.GetScore();
    return true;
}

}  // namespace boardfuzz
