# Hot-seat play: one process plays the first side's turn to the hand-over and
# keeps the file it writes; others read that file, watching the replay or not.
# Every battle saved after a read must be the same, byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/Drive.cmake)
drive(hotseat-send ${SCENARIO} ${WORKDIR}/hand.btt)
read_both_ways(hand.btt)
