# scncheck SCENARIO --ai both --advance N --seed S, twice: both runs succeed
# with the same bytes, and the output matches every regular expression in EXPECT.
foreach(run 1 2)
  execute_process(COMMAND ${SCNCHECK} ${SCENARIO} --ai both --advance 1000 --seed ${SEED}
    WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scncheck ${SCENARIO} --ai both failed: ${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs differ")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT out1 MATCHES "${pattern}")
    message(FATAL_ERROR "no match for '${pattern}'")
  endif()
endforeach()
