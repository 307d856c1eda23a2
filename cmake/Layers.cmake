# plomver_layer(NAME DIR DEPS...): one static library from the .cpp files of
# DIR (not recursive). A folder that holds no source yet becomes an interface
# library, so the layer order can be written down before the layer exists.
function(plomver_layer name dir)
    file(GLOB _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    if(_srcs)
        add_library(${name} STATIC ${_srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# Every game library, in link order (highest layer first).
set(PLOMVER_GAME_LIBS game_main scenes play gwk engine_app engine_sprite engine_gfx engine_core)
