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
# Every build type compiles without a warning; the test command's builds make each one an
# error so that none comes back. Generated code of other tools (protoc) is compiled with -w.
option(KORV_WERROR "Treat compiler warnings as errors" OFF)
if(KORV_WERROR)
  add_compile_options(-Werror)
endif()

# The sanitizer builds carry line tables only (-g1): their reports and a debugger's
# backtrace need file and line, not every local variable, and full debug information
# made compiling and linking the test build much slower (and the build folder larger).
if(KORV_SANITIZE OR KORV_TSAN)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()

# mold links the large test programs several times faster than the default linker; it is
# used where it is installed (scripts/install-deps.sh installs it) and the compiler can
# call it. KORV_LINKER=default keeps the toolchain's own linker.
set(KORV_LINKER "mold" CACHE STRING "Linker: mold (when available) or default")
if(KORV_LINKER STREQUAL "mold")
  find_program(KORV_MOLD_PROGRAM mold)
  if(KORV_MOLD_PROGRAM)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=mold)
    check_cxx_source_compiles("int main() { return 0; }" KORV_COMPILER_CALLS_MOLD)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(KORV_COMPILER_CALLS_MOLD)
      add_link_options(-fuse-ld=mold)
    endif()
  endif()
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
