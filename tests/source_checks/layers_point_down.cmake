# Layers point down: the print manager, the print entry points, the print images and the application's
# foundation include nothing from the screens; only the composition root in src/main knows them.
# Run with: cmake -DSOURCE_DIR=<project> -P layers_point_down.cmake
set(found "")
foreach(folder plugins utils print app)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"views/")
    foreach(line ${lines})
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      string(APPEND found "${relative}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These files include screens from below them:\n${found}")
endif()
message(STATUS "No include of views/ under src/plugins, src/utils, src/print or src/app")
