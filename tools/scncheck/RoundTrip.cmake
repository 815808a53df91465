# scncheck SCENARIO --write OUT, then scncheck OUT --write OUT2: both loads
# succeed, the summaries agree, and OUT, OUT2 and (for a canonical file) the
# scenario itself hold the same bytes.
execute_process(COMMAND ${SCNCHECK} ${SCENARIO} --write ${OUT}
  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc1 OUTPUT_VARIABLE summary1 ERROR_VARIABLE err1)
if(NOT rc1 EQUAL 0)
  message(FATAL_ERROR "scncheck ${SCENARIO} failed: ${err1}")
endif()
execute_process(COMMAND ${SCNCHECK} ${OUT} --write ${OUT}.2
  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc2 OUTPUT_VARIABLE summary2 ERROR_VARIABLE err2)
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "scncheck ${OUT} failed: ${err2}")
endif()
if(NOT summary1 STREQUAL summary2)
  message(FATAL_ERROR "summaries differ:\n${summary1}\n---\n${summary2}")
endif()
file(READ ${OUT} first)
file(READ ${OUT}.2 second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "second write differs from the first")
endif()
if(CANONICAL)
  file(READ ${WORKDIR}/${SCENARIO} original)
  if(NOT original STREQUAL first)
    message(FATAL_ERROR "${SCENARIO} does not write back byte for byte")
  endif()
endif()
