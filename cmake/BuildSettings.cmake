# Fixed keys and masks of the stored file formats. The defaults are the values
# the formats use; changing one makes every existing save unreadable.
# They reach the code through one generated header, BuildSettings.h.
set(PLOMVER_BUILD_SETTINGS_PLACEHOLDER 0 CACHE STRING "Unused")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
