# The print images, the print manager and the print entry points are model code: tagwell_print, tagwell_printer
# and printer_util link no library with widgets, and nothing under src/print, src/plugins or src/utils includes a
# header of one (a screen, the control kit, the editor's panels), so the tools print without any screen.
# Run with: cmake -DSOURCE_DIR=<project> -DLINKS=<build>/layer_links.cmake -P print_links_no_widgets.cmake
cmake_minimum_required(VERSION 3.25)
include(${LINKS})
set(found "")
foreach(library tagwell_print tagwell_printer printer_util)
  foreach(link ${LINKS_${library}})
    if(link STREQUAL "Qt6::Widgets" OR link IN_LIST WIDGET_LIBRARIES)
      string(APPEND found "${library} links ${link}\n")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE files ${SOURCE_DIR}/src/print/*.h ${SOURCE_DIR}/src/print/*.cpp
                        ${SOURCE_DIR}/src/plugins/*.h ${SOURCE_DIR}/src/plugins/*.cpp
                        ${SOURCE_DIR}/src/utils/*.h ${SOURCE_DIR}/src/utils/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX REPLACE "\\.h$" ".cpp" partner "${header}")
    # A header belongs to the library that compiles its source; a header alone is judged by its folder.
    if(header MATCHES "^(views|design|fluent_controls|canvas_view|ostrel_view)/" OR partner IN_LIST VIEW_SOURCES)
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      string(APPEND found "${relative}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(NOTICE "${found}")
  message(FATAL_ERROR "The print libraries reach widgets (above)")
endif()
message(STATUS "tagwell_print, tagwell_printer and printer_util link no widgets and include no view header")
