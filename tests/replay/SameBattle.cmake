# The computer plays a battle to its end while recording it; another process
# replays the recording. Both saved battles must be the same, byte for byte.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
function(drive)
  execute_process(COMMAND ${DRIVER} ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "replay_driver ${ARGN}: ${rc}")
  endif()
endfunction()
drive(record ${SCENARIO} ${WORKDIR}/battle.btr ${WORKDIR}/played.btl ${SEED})
drive(replay ${WORKDIR}/battle.btr ${WORKDIR}/replayed.btl)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/played.btl ${WORKDIR}/replayed.btl
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the replayed battle differs from the played one (${WORKDIR})")
endif()
