# Play by e-mail between three processes: side A plays its turn and writes the
# file, side B reads it, plays its own turn and saves the answer over it, and
# A reads the answer, once watching B's replay and once not. Both battles A
# ends with must be the same, byte for byte.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
function(drive)
  execute_process(COMMAND ${DRIVER} ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "replay_driver ${ARGN}: ${rc}")
  endif()
endfunction()
drive(pbem-send ${SCENARIO} ${WORKDIR}/turn.bte ${SIDE})
file(COPY_FILE ${WORKDIR}/turn.bte ${WORKDIR}/answer.bte)
drive(pbem-answer ${WORKDIR}/answer.bte yes)
file(SHA256 ${WORKDIR}/turn.bte sent_hash)
file(SHA256 ${WORKDIR}/answer.bte answer_hash)
if(sent_hash STREQUAL answer_hash)
  message(FATAL_ERROR "no answer was saved")
endif()
drive(pbem-read ${WORKDIR}/answer.bte yes ${WORKDIR}/watched.btl)
drive(pbem-read ${WORKDIR}/answer.bte no ${WORKDIR}/declined.btl)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/watched.btl ${WORKDIR}/declined.btl
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "declined.btl differs from watched.btl (${WORKDIR})")
endif()
