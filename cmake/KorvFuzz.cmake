# Fuzz entry points of the readers of outside input: one convention for the project.
#
# korv_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...> [SEEDS <files or folders...>])
#
# One program per reader; its LLVMFuzzerTestOneInput(data, size) reads the bytes as that
# reader's input. Call it from the library's fuzz/CMakeLists.txt (beside its tests/).
# - With -DKORV_FUZZ=ON (clang only; docs/fuzzing.md) every target of the project carries
#   libFuzzer's coverage instrumentation and each program links libFuzzer, with AddressSanitizer
#   and UndefinedBehaviorSanitizer.
# - Otherwise each program links the project's replay main (fuzz/FuzzReplayMain.cpp, compiled
#   once for all of them), which runs every file it is given (each file of a folder it is
#   given) through the entry point once.
# Either way, with the tests built, CTest test "fuzz_<name>" replays the program's corpus
# (fuzz/corpus/<name>/: inputs that once failed and hand-made seeds) and its SEEDS (the
# library's own test fixtures): a known bad input that crashes, leaks or hangs again fails CI.
option(KORV_FUZZ "Build the fuzz entry points as libFuzzer programs (clang only)" OFF)

if(KORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORV_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  if(NOT KORV_SANITIZE)
    message(FATAL_ERROR "KORV_FUZZ runs under the sanitizers: add -DKORV_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(korv_add_fuzzer)
  if(NOT KORV_FUZZ AND NOT KORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(KORV_FUZZ)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${F_NAME} PRIVATE korvFuzzReplayMain)
  endif()
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)

  if(NOT KORV_BUILD_TESTS)
    return()
  endif()
  set(inputs)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  if(EXISTS ${corpus})
    list(APPEND inputs ${corpus})
  endif()
  foreach(seed ${F_SEEDS})
    if(NOT IS_ABSOLUTE ${seed})
      set(seed ${CMAKE_CURRENT_SOURCE_DIR}/${seed})
    endif()
    list(APPEND inputs ${seed})
  endforeach()
  if(NOT inputs)
    message(FATAL_ERROR "korv_add_fuzzer(${F_NAME}): no corpus folder ${corpus} and no SEEDS")
  endif()
  if(KORV_FUZZ)
    # libFuzzer runs each input once when it is given files only.
    set(files)
    foreach(input ${inputs})
      if(IS_DIRECTORY ${input})
        file(GLOB found ${input}/*)
        list(APPEND files ${found})
      else()
        list(APPEND files ${input})
      endif()
    endforeach()
    set(inputs ${files})
  endif()
  add_test(NAME fuzz_${F_NAME} COMMAND ${F_NAME} ${inputs})
  set_tests_properties(fuzz_${F_NAME} PROPERTIES
    LABELS fuzz TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;KORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
