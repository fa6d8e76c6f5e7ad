# Renders a document with tagwell-dev and compares the picture with the expected one, pixel by pixel.
# cmake -DTOOL=... -DCOMPARE=... -DDOCUMENT=... -DLAYER=... -DOUTPUT=... -DEXPECTED=... -P render_test.cmake
execute_process(COMMAND ${TOOL} render ${DOCUMENT} --ppmm 12 --layer ${LAYER} -o ${OUTPUT} RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "tagwell-dev render exited with ${rendered}")
endif()
execute_process(COMMAND ${COMPARE} ${OUTPUT} ${EXPECTED} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()
