# The tests and the benchmarks need packages the game does not. ./play
# installs only the game's (scripts/deps), so both are added only when every
# package they need is found here: the game configures and builds whatever
# else the machine holds. ./test installs them (scripts/deps --tests) and
# configures with -DPLOMVER_REQUIRE_TEST_PACKAGES=ON, which makes a missing
# one stop that configure. The option counts for the configure it is given
# to only, so a later plain configure of the same build folder (./play's)
# never stops for a test package.
#
# Every package that tests/ or bench/ ask for REQUIRED must be probed here
# (the tools test FreshTreeWithoutTestPackages hides each one in turn).
#
# Sets PLOMVER_WITH_TESTS and PLOMVER_WITH_BENCH.

set(_require_test_packages ${PLOMVER_REQUIRE_TEST_PACKAGES})
unset(PLOMVER_REQUIRE_TEST_PACKAGES CACHE)

# plomver_probe_package(OUT DEBIAN_PACKAGE find_package NAME) or
# plomver_probe_package(OUT DEBIAN_PACKAGE pkg-config MODULE): OUT names the
# Debian package when it is missing, else is empty.
function(plomver_probe_package out debian how name)
    if(how STREQUAL "pkg-config")
        # A prefix of its own: the tests' and benchmarks' own calls make the
        # imported targets.
        string(MAKE_C_IDENTIFIER "PLOMVER_PROBE_${name}" _prefix)
        pkg_check_modules(${_prefix} QUIET ${name})
        set(_found ${${_prefix}_FOUND})
    else()
        find_package(${name} QUIET)
        set(_found ${${name}_FOUND})
    endif()
    if(_found)
        set(${out} "" PARENT_SCOPE)
    else()
        set(${out} ${debian} PARENT_SCOPE)
    endif()
endfunction()

set(PLOMVER_WITH_TESTS OFF)
set(PLOMVER_WITH_BENCH OFF)
set(_missing "")
set(_left_out "")
set(_want_tests OFF)
set(_want_bench OFF)
if(PLOMVER_TESTS AND NOT PLOMVER_FUZZ)
    set(_want_tests ON)
endif()
if(PLOMVER_BENCH AND NOT PLOMVER_FUZZ AND NOT PLOMVER_SANITIZE)
    set(_want_bench ON)
endif()
if(_want_tests OR _want_bench)
    # The picture tests and the decoding benchmark compare with giflib; the
    # frame scaler's tests and the blit benchmark with pixman.
    plomver_probe_package(_gif libgif-dev find_package GIF)
    plomver_probe_package(_pixman libpixman-1-dev pkg-config pixman-1)
endif()
if(_want_tests)
    plomver_probe_package(_gtest libgtest-dev find_package GTest)
    set(_tests_missing ${_gtest} ${_gif} ${_pixman})
    if(_tests_missing)
        list(APPEND _missing ${_tests_missing})
        list(APPEND _left_out "the tests")
    else()
        set(PLOMVER_WITH_TESTS ON)
    endif()
endif()
if(_want_bench)
    plomver_probe_package(_benchmark libbenchmark-dev find_package benchmark)
    set(_bench_missing ${_benchmark} ${_gif} ${_pixman})
    if(_bench_missing)
        list(APPEND _missing ${_bench_missing})
        list(APPEND _left_out "the benchmarks")
    else()
        set(PLOMVER_WITH_BENCH ON)
    endif()
endif()
if(_missing)
    list(REMOVE_DUPLICATES _missing)
    list(JOIN _missing " " _missing)
    list(JOIN _left_out " and " _left_out)
    if(_require_test_packages)
        message(FATAL_ERROR "Missing for ${_left_out}: ${_missing} (scripts/deps --tests installs them)")
    endif()
    message(STATUS "Left out for want of ${_missing}: ${_left_out} (./test, or scripts/deps --tests, installs them)")
endif()
