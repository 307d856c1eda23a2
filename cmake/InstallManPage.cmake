# Writes the manual page from tools/package/plomver.6.in when `cmake
# --install` runs, so that it names the content folder of this install's
# prefix (a `--prefix` given to the install counts, not only the configured
# one), and installs it. Run from cmake/Install.cmake with TEMPLATE, OUT (a
# file of the build folder), CONTENT_DIR (absolute, without DESTDIR),
# MAN_DIR (absolute, without DESTDIR), PROJECT_VERSION, PLOMVER_RELEASE_DATE
# and PLOMVER_CONTENT_FROM_PROGRAM set.
# roff reads "-" as a hyphen; the paths are written with minus signs.
string(REPLACE "-" "\\-" PLOMVER_MAN_CONTENT_DIR "${CONTENT_DIR}/")
string(REPLACE "-" "\\-" PLOMVER_MAN_CONTENT_FROM_PROGRAM "${PLOMVER_CONTENT_FROM_PROGRAM}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
file(INSTALL "${OUT}" DESTINATION "${MAN_DIR}")
