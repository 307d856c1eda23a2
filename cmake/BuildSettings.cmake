# Fixed keys and masks of the stored file formats. The defaults are the values
# the formats use; changing one makes every existing save unreadable.
# They reach the code through one generated header, BuildSettings.h.
set(PLOMVER_BUILD_SETTINGS_PLACEHOLDER 0 CACHE STRING "Unused")

# The board's stage score is held as a pair: score ^ MASK1, then that ^ MASK2.
# The pair is stored in the stage files (resumed stages and replays).
set(PLOMVER_BOARD_SCORE_MASK1 "0x5A3C96E1" CACHE STRING "First mask of the board's guarded score pair")
set(PLOMVER_BOARD_SCORE_MASK2 "0xC3A5F00F" CACHE STRING "Second mask of the board's guarded score pair")

# Guarded save records: the progress record (value mask A, mirror mask B,
# checksum mask C) and the two copies of every trophy counter and tutorial
# flag (mask 1, mask 2).
set(PLOMVER_PROGRESS_MASK_A "0x7D2B19C4" CACHE STRING "Progress record: mask of the value words")
set(PLOMVER_PROGRESS_MASK_B "0x2E6A8F53" CACHE STRING "Progress record: mask of the mirror words")
set(PLOMVER_PROGRESS_MASK_C "0xB41C07E9" CACHE STRING "Progress record: mask of the checksum")
set(PLOMVER_GUARDED_VALUE_MASK_1 "0x6B8D2E17" CACHE STRING "Trophy counters and tutorial flags: mask of copy one")
set(PLOMVER_GUARDED_VALUE_MASK_2 "0x93F1C4A5" CACHE STRING "Trophy counters and tutorial flags: mask of copy two")

# Scrambled files ("KVN " files such as the link file Data\QXLink.qx): the key
# of their byte scrambler and checksum. Every scrambled file is made and read
# with it.
set(PLOMVER_SCRAMBLED_FILE_KEY "0xA7C35E19" CACHE STRING "Key of the scrambled files' scrambler and checksum")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
