# scncheck SCENARIO --plan --seed S (with -DAI=ON: --ai both --advance 1000
# --seed S), twice: both runs succeed with the same bytes, and the output
# matches every regular expression in EXPECT.
if(AI)
  set(mode --ai both --advance 1000)
else()
  set(mode --plan)
endif()
foreach(run 1 2)
  execute_process(COMMAND ${SCNCHECK} ${SCENARIO} ${mode} --seed ${SEED}
    WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE plan${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scncheck ${SCENARIO} ${mode} failed: ${err}")
  endif()
endforeach()
if(NOT plan1 STREQUAL plan2)
  message(FATAL_ERROR "two runs differ:\n${plan1}\n---\n${plan2}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT plan1 MATCHES "${pattern}")
    message(FATAL_ERROR "no match for '${pattern}' in:\n${plan1}")
  endif()
endforeach()
