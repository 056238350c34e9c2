# korv_add_gtest(NAME <test-name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>]
#                [LABELS <labels...>] [PCH_FROM <donor>] [LOCALE_RUN] [LOCALE_FILTER <gtest filter>]
#                [UNPRIVILEGED_RUN])
# Label a test "threads" when the code it covers runs threads: `scripts/test.sh --tsan`
# runs those tests under ThreadSanitizer.
# One GoogleTest executable registered with CTest under <test-name>, run on an X server
# of its own (cmake/own-display.sh). Tests find
# files of the source tree through KORV_SOURCE_DIR (never through __FILE__, which
# ccache's base directory makes relative).
#
# The locale of a build's tests: KORV_TEST_LOCALE (a cache variable, "C" unless the
# configure names another) is set as LC_ALL for every test CTest runs in the build,
# the programs of korv_add_gtest and every other test (scripts, fuzz replays) alike;
# a test that sets LC_ALL itself keeps its own. The test command's ASan+UBSan build
# takes tr_TR.UTF-8 (letter case that is not ASCII's and a decimal comma: every
# program must read and write its files, options and protocol texts there as in
# "C"), its ThreadSanitizer and plain builds "C". KORV_TEST_LOCALE is set in the
# tests' environment too, so that a program's main can tell a missing locale from
# the one asked for. Every program's main (cmake/KorvGTestMain.cpp, unless it has its
# own) takes the environment's locale before the tests start.
#
# LOCALE_RUN registers the program a second time, as <test-name>_de_DE, with
# LC_ALL=de_DE.UTF-8 (labelled "locale"): programs whose code reads or writes numbers
# in files, registry values, protocol texts or options run their tables under a
# decimal-comma locale too; LOCALE_FILTER (a --gtest_filter) keeps that run to the
# tests that handle such numbers where the rest of the program is slow.
#
# UNPRIVILEGED_RUN registers the program's tests whose name holds "Unprivileged" a
# second time, as <test-name>_unprivileged, run as an unprivileged user when the
# test command runs as root (cmake/run-unprivileged.sh; skipped otherwise): file
# permissions bind no root.
#
# Precompiled headers: GoogleTest's header is the largest part of most test sources. It
# is precompiled once (the donor korv_test_pch) and every test program reuses it;
# korv_add_test_pch(NAME <donor> HEADERS <headers...> LIBS <targets...>) makes a donor
# with further heavy headers (e.g. the generated remote-control messages) that a test
# program names with PCH_FROM. A precompiled header serves only sources compiled with
# the same code-generation options, so test sources are all compiled as PIC (the Qt
# libraries ask for it) and take no options of their own that change the code.
option(KORV_TEST_PCH "Precompile GoogleTest's header once for the test programs" ON)
set(KORV_TEST_LOCALE "C" CACHE STRING "The locale (LC_ALL) the tests of this build run under")
include(KorvUnity)

# CTest reads this file with the build's test list and runs every test with its
# environment; a test's own ENVIRONMENT property (LC_ALL of a _de_DE run) comes on top.
if(KORV_BUILD_TESTS)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/KorvTestLocale.cmake
       CONTENT "# Made by cmake/KorvTesting.cmake: the locale every test of this build runs under.\n\
set(ENV{LC_ALL} \"@KORV_TEST_LOCALE@\")\nset(ENV{KORV_TEST_LOCALE} \"@KORV_TEST_LOCALE@\")\n" @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${PROJECT_BINARY_DIR}/KorvTestLocale.cmake)
endif()

if(KORV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(korv_add_test_pch)
  if(NOT KORV_BUILD_TESTS OR NOT KORV_TEST_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "NAME" "HEADERS;LIBS" ${ARGN})
  set(src ${PROJECT_BINARY_DIR}/test_pch/${P_NAME}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "int main() { return 0; }\n")
  add_executable(${P_NAME} ${src})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS} GTest::gtest)
  target_compile_options(${P_NAME} PRIVATE -fPIC)
  target_precompile_headers(${P_NAME} PRIVATE <gtest/gtest.h> ${P_HEADERS})
endfunction()
korv_add_test_pch(NAME korv_test_pch)

if(KORV_BUILD_TESTS)
  add_library(korv_gtest_main STATIC ${PROJECT_SOURCE_DIR}/cmake/KorvGTestMain.cpp)
  target_link_libraries(korv_gtest_main PUBLIC GTest::gtest)
endif()

function(korv_add_gtest)
  if(NOT KORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "LOCALE_RUN;UNPRIVILEGED_RUN" "NAME;PCH_FROM;LOCALE_FILTER" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock korv_gtest_main)
  target_compile_options(${T_NAME} PRIVATE -fPIC)
  if(KORV_TEST_PCH)
    if(NOT T_PCH_FROM)
      set(T_PCH_FROM korv_test_pch)
    endif()
    target_precompile_headers(${T_NAME} REUSE_FROM ${T_PCH_FROM})
  endif()
  korv_unity_test(${T_NAME})
  # Each test program has an X server of its own: FOX and Qt windows, focus and input
  # of programs run side by side never meet.
  add_test(NAME ${T_NAME} COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/own-display.sh $<TARGET_FILE:${T_NAME}> --gtest_brief=1)
  set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
          "KORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  list(APPEND env ${T_ENV})
  list(APPEND env "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_LOCALE_RUN OR T_LOCALE_FILTER)
    set(filter)
    if(T_LOCALE_FILTER)
      set(filter "--gtest_filter=${T_LOCALE_FILTER}")
    endif()
    # Not labelled "threads": the ThreadSanitizer build makes targets of those names.
    add_test(NAME ${T_NAME}_de_DE
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/own-display.sh $<TARGET_FILE:${T_NAME}> --gtest_brief=1 ${filter})
    set_tests_properties(${T_NAME}_de_DE PROPERTIES ENVIRONMENT "${env};LC_ALL=de_DE.UTF-8;KORV_TEST_LOCALE=de_DE.UTF-8"
                                                   LABELS locale)
  endif()
  if(T_UNPRIVILEGED_RUN)
    add_test(NAME ${T_NAME}_unprivileged
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/own-display.sh
                     sh ${PROJECT_SOURCE_DIR}/cmake/run-unprivileged.sh $<TARGET_FILE:${T_NAME}> --gtest_brief=1)
    set_tests_properties(${T_NAME}_unprivileged PROPERTIES ENVIRONMENT "${env}" SKIP_RETURN_CODE 77)
  endif()
endfunction()
