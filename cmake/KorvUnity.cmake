# Unity builds (the test command's sanitizer builds): sources compiled up to eight to a
# translation unit. Under AddressSanitizer and UndefinedBehaviorSanitizer at -O0 most of a
# file's compile time goes into the templates and inline functions every file instantiates
# again (GoogleTest's assertions, the containers, the fixtures' helpers) and into loading the
# precompiled header; a batch does that once.
#
# KORV_UNITY_TESTS   the test programs (korv_add_gtest), sixteen files to a batch.
# KORV_UNITY_LIBS    the libraries of KORV_UNITY_LIBRARIES.
# KORV_UNITY_ALL     every library, plug-in and program, but for the targets of
#                    KORV_UNITY_TARGETS_APART.
# The test command's two sanitizer builds use all three. Every file still has to compile on
# its own: the optimised builds (scripts/run.sh, scripts/bench.sh, scripts/test.sh --plain)
# compile everything file by file, and every public header is compiled alone
# (korv_add_header_check).
#
# A file that defines a helper under a name another file of its target also defines in an
# anonymous namespace (or that leaves a macro or using-directive behind that breaks the next
# file) is compiled on its own: it is named in KORV_UNITY_APART. A new clash shows as
# "redefinition of '{anonymous}::...'" (or an ambiguous call, a conflicting declaration) in a
# file named "unity_*.cxx"; name the second of the two files there, or give the helper a name
# of its own.
option(KORV_UNITY_TESTS "Compile the test programs' sources in batches (unity builds)" OFF)
option(KORV_UNITY_LIBS "Compile the libraries of KORV_UNITY_LIBRARIES in batches (unity builds)" OFF)
option(KORV_UNITY_ALL "Compile every library, plug-in and program in batches (unity builds)" OFF)

set(KORV_UNITY_LIBRARIES korvCore korvUtils korvFramework korvPluginUtils korvQt korvGeoFilter korvRemoteApi
                         korvStandinHost kestrixDis kestrixEngine ravelinServer orbitarPropagation)

set(KORV_UNITY_APART
  core/DtgTimeFormatter.cpp
  core/FreedHeap.cpp  # its test of the C library comes before any header; alone, as in the optimised builds
  core/String.cpp
  core/TimeStamp.cpp
  utils/StringAngleFunctions.cpp
  utils/TimeStringParse.cpp
  framework/data/PIDataPoints.cpp
  framework/gui/PIDialogBox.cpp
  framework/gui/PITabWidget.cpp
  framework/plotting/PITavlixOverlays.cpp
  pluginutils/PUDrawPoint.cpp
  RemoteApiLibrary/data/CustomRenderingCommands.cpp
  RemoteApiLibrary/data/LobLaserCommands.cpp
  RemoteApiLibrary/data/PlatformCommands.cpp
  RemoteApiLibrary/display/BookmarkCommands.cpp
  RemoteApiLibrary/display/MiscellaneousCommands.cpp
  RemoteApiLibrary/display/RangeCalculationCommands.cpp
  RemoteApiLibrary/display/RfPropCommands.cpp
  RemoteApiLibrary/display/TerrainCommands.cpp
  RemoteApiLibrary/plotting/GraphicCommands.cpp
  RemoteApiLibrary/plotting/PlotPairCommands.cpp
  standin/host/common_core/ServiceBroker.cpp
  standin/host/data/AttributeServices.cpp
  standin/host/data/DataPointServices.cpp
  standin/host/data/DataTableFamily.cpp
  standin/host/data/FrameConversion.cpp
  standin/host/display/ApplicationServices.cpp
  standin/host/display/FileServices.cpp
  standin/host/display/GogServices.cpp
  standin/host/display/GraphicServices.cpp
  standin/host/display/InterfaceServices.cpp
  standin/host/display/LandmarkServices.cpp
  standin/host/display/PreferenceServices.cpp
  standin/host/display/RadioServices.cpp
  standin/host/display/RuleServices.cpp
  standin/host/display/SettingsServices.cpp
  standin/host/display/TerrainServices.cpp
  standin/host/display/TextureServices.cpp
  standin/host/display/ViewServices.cpp
  standin/host/display/Views.cpp
  standin/host/geofilter/GeoFilterFamily.cpp
  standin/host/gui/HostRegistry.cpp
  plugins/rulesmith/PlatformNameTab.cpp
  plugins/pairmeter/RangeOptionsDialog.cpp
  plugins/lagwatch/TimeLateDialog.cpp
  plugins/shapewright/tests/OverlayEditorDialogTest.cpp
  standin/app/tests/qt_wait_test.cpp
  plugins/kestrix/tests/dis_tshark_test.cpp
  plugins/kestrix/tests/dis_wire_test.cpp
  plugins/kestrix/tests/prefs_model_mapping_test.cpp
  plugins/kestrix/tests/prefs_registry_test.cpp
  plugins/kestrix/tests/engine_engagement_test.cpp
  plugins/kestrix/tests/engine_entity_state_test.cpp
  plugins/kestrix/tests/reception_socket_test.cpp
  framework/data/tests/data_table_services_test.cpp
  framework/data/tests/entity_services_test.cpp
  framework/data/tests/point_services_test.cpp
  framework/data/tests/scenario_services_test.cpp
  framework/plotting/tests/data_objects_test.cpp
  framework/plotting/tests/pairs_test.cpp
  framework/plotting/tests/plots_test.cpp
  framework/plotting/tests/tabs_test.cpp
  standin/app/tests/plugin_events_test.cpp)

# With KORV_UNITY_ALL, targets whose files cannot share a batch (FOX and Qt headers together;
# file-local constants of the same name in several files) are compiled file by file.
set(KORV_UNITY_TARGETS_APART korvStandinApp korvStandinView kestrixPlugin shapewrightEditor zonwardenCore proximapCore)

# korv_unity(<target>): the target's sources in batches, those of KORV_UNITY_APART on their own.
function(korv_unity target)
  get_target_property(dir ${target} SOURCE_DIR)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GCC takes a type in an anonymous namespace used by a class of an included file for a
  # header's type; in a batch every source is an included file (clang knows no such warning).
  target_compile_options(${target} PRIVATE $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${absolute})
    if(path IN_LIST KORV_UNITY_APART)
      # An absolute path: a relative one would be taken relative to the calling folder.
      set_source_files_properties(${absolute} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Called by korv_add_gtest for each test program.
function(korv_unity_test target)
  if(KORV_UNITY_TESTS)
    korv_unity(${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# Called once every library is defined (the top-level CMakeLists.txt): the libraries of
# KORV_UNITY_LIBRARIES, or with KORV_UNITY_ALL every library, plug-in and program of the
# project that is not a test program (those follow KORV_UNITY_TESTS).
function(korv_unity_libraries)
  if(KORV_UNITY_ALL)
    korv_project_targets(targets ${PROJECT_SOURCE_DIR})
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(unity ${target} UNITY_BUILD)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" AND NOT unity
         AND NOT target IN_LIST KORV_UNITY_TARGETS_APART)
        korv_unity(${target})
      endif()
    endforeach()
  elseif(KORV_UNITY_LIBS)
    foreach(target ${KORV_UNITY_LIBRARIES})
      if(TARGET ${target})
        korv_unity(${target})
      endif()
    endforeach()
  endif()
endfunction()

# korv_project_targets(<out> <dir>): the targets defined in <dir> and the folders below it.
function(korv_project_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    korv_project_targets(below ${subdir})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
