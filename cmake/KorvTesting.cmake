# korv_add_gtest(NAME <test-name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>]
#                [LABELS <labels...>] [PCH <headers...>])
# Label a test "threads" when the code it covers runs threads: `scripts/test.sh --tsan`
# runs those tests under ThreadSanitizer.
# One GoogleTest executable registered with CTest under <test-name>. Tests find
# files of the source tree through KORV_SOURCE_DIR (never through __FILE__, which
# ccache's base directory makes relative).
# Every test program precompiles GoogleTest's header; PCH adds further heavy headers
# that most of its sources include (e.g. the generated remote-control messages).
option(KORV_TEST_PCH "Precompile GoogleTest's header for every test program" ON)

if(KORV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(korv_add_gtest)
  if(NOT KORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV;LABELS;PCH" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(KORV_TEST_PCH)
    # GoogleTest's header is the largest part of most test sources: parsed once per program.
    target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> ${T_PCH})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
          "KORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  list(APPEND env ${T_ENV})
  list(APPEND env "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
