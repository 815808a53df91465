# The computer plays a battle to its end while recording it; another process
# replays the recording. Both saved battles must be the same, byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/Drive.cmake)
drive(record ${SCENARIO} ${WORKDIR}/battle.btr ${WORKDIR}/played.btl ${SEED})
drive(replay ${WORKDIR}/battle.btr ${WORKDIR}/replayed.btl)
expect_same(played.btl replayed.btl)
