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

# The three web links of the extra-money pages (ids 0, 1 and 2 of the link
# file Data\QXLink.qx): a help page, the game's web page and a news page.
# Empty by default: a link that is not set is left out of the link file and
# its buttons are not shown. A packager sets them at configure time, e.g.
#   -DPLOMVER_LINK_WEBSITE=https://example.org/plomver/
set(PLOMVER_LINK_HELP "" CACHE STRING "Link 0 of the extra-money pages: the game's help page")
set(PLOMVER_LINK_WEBSITE "" CACHE STRING "Link 1 of the extra-money pages: the game's web page")
set(PLOMVER_LINK_NEWS "" CACHE STRING "Link 2 of the extra-money pages: the game's news page")
# As C++ string literals for the content generator's header.
foreach(_link PLOMVER_LINK_HELP PLOMVER_LINK_WEBSITE PLOMVER_LINK_NEWS)
    string(REPLACE "\\" "\\\\" _literal "${${_link}}")
    string(REPLACE "\"" "\\\"" _literal "${_literal}")
    string(REPLACE "\n" "\\n" _literal "${_literal}")
    set(${_link}_LITERAL "${_literal}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/LinkSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/LinkSettings.h @ONLY)
