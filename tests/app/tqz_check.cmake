# Checks tagwell-dev tqz on a template document: a readable one written back is byte for byte the same, and so
# is one that also holds "utime" and "tag", which the record reads and its writer leaves out;
# a truncated one and one with bad Base64 fail, name the file and the reason, and write nothing; a negative
# width is named as refused and the rest is read.
# cmake -DTOOL=... -DFIXTURE=... -DWORK=... -P tqz_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${TOOL} tqz ${FIXTURE} -o ${WORK}/out.tqz RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tqz failed on the fixture: ${err}")
endif()
execute_process(COMMAND cmp ${FIXTURE} ${WORK}/out.tqz RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the written template differs from the fixture")
endif()

file(READ ${FIXTURE} text)
string(REGEX REPLACE "^{" "{\"utime\":\"2026-01-02 03:04:05\",\"tag\":[]," ownKeys "${text}")
file(WRITE ${WORK}/own_keys.tqz "${ownKeys}")
execute_process(COMMAND ${TOOL} tqz ${WORK}/own_keys.tqz -o ${WORK}/own_keys_out.tqz RESULT_VARIABLE rc ERROR_VARIABLE err)
execute_process(COMMAND cmp ${FIXTURE} ${WORK}/own_keys_out.tqz RESULT_VARIABLE same)
if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
  message(FATAL_ERROR "a template with \"utime\" and \"tag\" was not written as the record writes it: ${err}")
endif()

string(SUBSTRING "${text}" 0 1000 truncated)
file(WRITE ${WORK}/truncated.tqz "${truncated}")
string(REPLACE "\"printDataString\":null" "\"printDataString\":\"not*base64\"" badBase64 "${text}")
file(WRITE ${WORK}/bad_base64.tqz "${badBase64}")

foreach(case "truncated|not JSON" "bad_base64|printDataString")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 reason)
  execute_process(COMMAND ${TOOL} tqz ${WORK}/${name}.tqz -o ${WORK}/${name}_out.tqz
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${name}\\.tqz" OR NOT err MATCHES "${reason}")
    message(FATAL_ERROR "${name}: exit ${rc}, message: ${err}")
  endif()
  if(EXISTS ${WORK}/${name}_out.tqz)
    message(FATAL_ERROR "${name}: an output file was written")
  endif()
endforeach()

string(REGEX REPLACE "\"width\":[0-9.]+" "\"width\":-5" negative "${text}")
file(WRITE ${WORK}/negative_width.tqz "${negative}")
execute_process(COMMAND ${TOOL} tqz ${WORK}/negative_width.tqz RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "width -5 is refused" OR out MATCHES "-5" OR NOT out MATCHES "title: ")
  message(FATAL_ERROR "negative width: exit ${rc}, output: ${out}, message: ${err}")
endif()
