# One process plays side 0's e-mail turn and writes the file; two more read it,
# one watching the sender's replay and one not, the first reading it twice.
# Every battle saved after a read must be the same, byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/Drive.cmake)
drive(pbem-send ${SCENARIO} ${WORKDIR}/turn.bte)
file(READ ${WORKDIR}/turn.bte sent)
if(NOT sent MATCHES "^----- PEMX Header -----\n")
  message(FATAL_ERROR "the turn is not enciphered")
endif()
read_both_ways(turn.bte)
