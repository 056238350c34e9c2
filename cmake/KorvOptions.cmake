# Build options shared by every target.
option(KORV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KORV_BUILD_TESTS "Build the GoogleTest suites" ON)
option(KORV_BUILD_BENCH "Build the Google Benchmark programs" OFF)
option(KORV_TSAN "Build with ThreadSanitizer (not together with KORV_SANITIZE)" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# The test builds link every suite with the libraries it needs, each carrying its debug
# information: compressed, the build folder is much smaller (the sanitizers' reports
# read compressed sections).
if(KORV_SANITIZE OR KORV_TSAN)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

if(KORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KORV_TSAN)
  if(KORV_SANITIZE)
    message(FATAL_ERROR "KORV_TSAN and KORV_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Plug-ins must resolve every symbol at link time: a missing one is a build error,
# not a failed dlopen inside the host. clang links a sanitizer's runtime into the
# executable only, so a sanitized plug-in is left with its symbols to resolve there.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (KORV_SANITIZE OR KORV_TSAN))
  set(KORV_PLUGIN_LINK_OPTIONS)
else()
  set(KORV_PLUGIN_LINK_OPTIONS -Wl,--no-undefined)
endif()
