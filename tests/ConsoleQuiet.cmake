# A clean play-through prints nothing on the console: runs the game headless
# on a fresh data folder with scripted input and fails on any line it prints
# (warnings and errors reach the console; debug lines only the log file).
# cmake -DGAME=... -DASSETS=... -DDATA=... -DINPUT=... -DFRAMES=... -P ConsoleQuiet.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${GAME} --headless --assets ${ASSETS} --data-dir ${DATA} --input ${INPUT} --frames ${FRAMES}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game ended with ${code}:\n${out}${err}")
endif()
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "a clean play-through printed on the console:\n${out}${err}")
endif()
