# Play by e-mail between three processes: side A plays its turn and writes the
# file, side B reads it, plays its own turn and saves the answer over it, and
# A reads the answer, once watching B's replay and once not. Both battles A
# ends with must be the same, byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/Drive.cmake)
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
expect_same(watched.btl declined.btl)
