# korv_add_header_check(<dir>...)
# One translation unit that includes every public header of the given library
# folders together (tests/, bench/, data/ and testing/ folders left out), compiled
# as part of the normal build. Two headers that define the same thing, or a header
# that does not compile on its own terms, break the build here rather than in the
# first plug-in that happens to include both. With the tests, the test
# configure_from_any_folder configures the project from a path through folders named
# tests, testing, fuzz and bench and compares its header list with this one.
function(korv_add_header_check)
  set(headers)
  set(libraries)
  foreach(dir ${ARGN})
    set(abs ${PROJECT_SOURCE_DIR}/${dir})
    if(NOT EXISTS ${abs}/CMakeLists.txt)
      continue()
    endif()
    # Matched below the source root, so that a checkout in any folder (one named
    # tests/ too) checks the same headers.
    file(GLOB_RECURSE found RELATIVE ${PROJECT_SOURCE_DIR} ${abs}/*.h)
    list(FILTER found EXCLUDE REGEX "(^|/)(tests|bench|testing)/")
    list(APPEND headers ${found})
    # Every library the folder (or a folder below it) defines, for its include
    # paths, definitions and generated headers.
    set(pending ${abs})
    while(pending)
      list(POP_FRONT pending current)
      get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
          list(APPEND libraries ${t})
        endif()
      endforeach()
      get_property(subdirs DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
      foreach(s ${subdirs})
        file(RELATIVE_PATH below ${PROJECT_SOURCE_DIR} ${s})
        if(NOT below MATCHES "(^|/)(tests|bench)$")
          list(APPEND pending ${s})
        endif()
      endforeach()
    endwhile()
  endforeach()
  list(SORT headers)
  set(text "// Generated: every public header of the shared libraries, included together.\n")
  foreach(h ${headers})
    string(APPEND text "#include \"${h}\"\n")
  endforeach()
  string(APPEND text "int korvAllHeadersCompileTogether() { return 0; }\n")
  set(out ${PROJECT_BINARY_DIR}/header_check/all_headers.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
  add_library(korv_all_headers_check OBJECT ${out})
  target_link_libraries(korv_all_headers_check PRIVATE ${libraries})
  # The same from a checkout whose path goes through folders named tests, testing, fuzz
  # and bench: the project configures there, with the same headers checked (a configure
  # only, a few seconds).
  if(KORV_BUILD_TESTS)
    add_test(NAME configure_from_any_folder
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/configure-from-any-folder.sh ${PROJECT_SOURCE_DIR} ${out}
                     ${CMAKE_COMMAND} ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
  endif()
endfunction()
