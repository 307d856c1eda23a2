// The stage file as a player meets it: resumed from "Current.Opt" in play and
// automatic play, replayed from "Replay.Opt", each for a few hundred frames
// drawn on a small headless screen with the game's own pictures.
#include <cstdint>

#include "FuzzBaseFolder.h"
#include "StageFuzzing.h"

#ifndef PLOMVER_CONTENT_DIR
#define PLOMVER_CONTENT_DIR ""
#endif

namespace {

stagefuzz::StageGame* g_pGame = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    stagefuzz::CopyContent(PLOMVER_CONTENT_DIR);
    g_pGame = new stagefuzz::StageGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stagefuzz::ExerciseStage(*g_pGame, data, size);
    return 0;
}
