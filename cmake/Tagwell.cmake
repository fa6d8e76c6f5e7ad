# Project-wide helpers: every target gets the same warnings, the shared precompiled header and unity batching.

set(TAGWELL_PCH_HEADER ${CMAKE_CURRENT_LIST_DIR}/tagwell_pch.h)

# An instrumented program starts several times slower (about 2 s for each run of the tool), and a test that
# runs the tool once per command, or a test program listing its cases, needs the longer limits there.
if(TAGWELL_SANITIZE)
  set(TAGWELL_TEST_TIMEOUT 600)
  set(TAGWELL_DISCOVERY_TIMEOUT 60)
else()
  set(TAGWELL_TEST_TIMEOUT 120)
  set(TAGWELL_DISCOVERY_TIMEOUT 5)
endif()

# The precompiled header is built once, here, and every target reuses it instead of building its own copy.
add_library(tagwell_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/tagwell_pch.cpp)
target_compile_options(tagwell_pch PRIVATE -Wall -Wextra)
target_link_libraries(tagwell_pch PRIVATE Qt6::Gui nlohmann_json::nlohmann_json)
target_precompile_headers(tagwell_pch PRIVATE ${TAGWELL_PCH_HEADER})

function(tagwell_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PRIVATE Qt6::Gui nlohmann_json::nlohmann_json)
  target_precompile_headers(${target} REUSE_FROM tagwell_pch)
  if(TAGWELL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  set_property(GLOBAL APPEND PROPERTY TAGWELL_CHECKED_TARGETS ${target})
endfunction()

# tagwell_library(name [SHARED] SOURCES ... [LIBS ...])
# A subsystem library; headers are included by path from src/ ("canvas/infinite_canvas_controller.h").
function(tagwell_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tagwell_common(${name})
  set_property(GLOBAL APPEND PROPERTY TAGWELL_LIBRARIES ${name})
endfunction()

# tagwell_test(name [WIDGETS] SOURCES ... LIBS ... [PROPERTIES ...])
# One GoogleTest program; each test case becomes a ctest entry and runs without a display. The shared test
# main sets TAGWELL_FIXTURES to tests/fixtures (an environment list would be split by test discovery).
# Model tests run on a QGuiApplication; WIDGETS gives view tests a QApplication.
# PROPERTIES are extra ctest properties for every case (for example FIXTURES_REQUIRED).
function(tagwell_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE tagwell_widget_test_main ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tagwell_gui_test_main ${ARG_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  tagwell_common(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${TAGWELL_DISCOVERY_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${TAGWELL_TEST_TIMEOUT} ${ARG_PROPERTIES} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# tagwell_bench(name SOURCES ... LIBS ...)
function(tagwell_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  tagwell_common(${name})
  set_property(GLOBAL APPEND PROPERTY TAGWELL_BENCHES ${name})
endfunction()

# Adds every immediate sub-folder that has its own CMakeLists.txt, so subsystems join the build
# without editing a shared list.
function(tagwell_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# For `make check-headers`: the files and compiler flags of every project target, so that each header and
# source can be compiled on its own, without the precompiled header that would hide a missing include.
function(tagwell_header_checks)
  get_property(targets GLOBAL PROPERTY TAGWELL_CHECKED_TARGETS)
  set(dir ${CMAKE_BINARY_DIR}/header_check)
  file(REMOVE_RECURSE ${dir})
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(cpp_sources)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      if(source MATCHES "\\.cpp$")
        list(APPEND cpp_sources ${source})
      endif()
    endforeach()
    set(files)
    foreach(source ${cpp_sources})
      cmake_path(GET source PARENT_PATH folder)
      file(GLOB headers ${folder}/*.h)
      foreach(header ${headers})
        # A header with a source of its own is checked with the flags of the target that builds that source:
        # a folder shared by a model and a view library would otherwise check view headers without Widgets.
        cmake_path(REPLACE_EXTENSION header LAST_ONLY .cpp OUTPUT_VARIABLE partner)
        if(NOT EXISTS ${partner} OR partner IN_LIST cpp_sources)
          list(APPEND files ${header})
        endif()
      endforeach()
      list(APPEND files ${source})
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(JOIN files "\n" listing)
    file(WRITE ${dir}/${target}.files "${listing}\n")
    # One argument a line, quoted for the compiler's response-file reader (definitions may hold quotes).
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    file(GENERATE OUTPUT ${dir}/${target}.flags CONTENT
         "-std=c++20\n-fPIC\n$<$<BOOL:${includes}>:'-I$<JOIN:${includes},'\n'-I>'>\n$<$<BOOL:${definitions}>:'-D$<JOIN:${definitions},'\n'-D>'>\n")
  endforeach()
endfunction()
