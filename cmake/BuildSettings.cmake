# Fixed keys and masks of the stored file formats. The defaults are the values
# the formats use; changing one makes every existing save unreadable.
# They reach the code through one generated header, BuildSettings.h.
set(PLOMVER_BUILD_SETTINGS_PLACEHOLDER 0 CACHE STRING "Unused")

# The board's stage score is held as a pair: score ^ MASK1, then that ^ MASK2.
# The pair is stored in the stage files (resumed stages and replays).
set(PLOMVER_BOARD_SCORE_MASK1 "0x5A3C96E1" CACHE STRING "First mask of the board's guarded score pair")
set(PLOMVER_BOARD_SCORE_MASK2 "0xC3A5F00F" CACHE STRING "Second mask of the board's guarded score pair")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
