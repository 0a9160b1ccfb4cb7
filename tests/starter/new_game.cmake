# escape-room --new into a fresh folder, then the new game's own walkthrough, as an author
# runs them; a second --new into the same folder is refused and changes nothing.
# Usage: cmake -D RUNNER=escape-room -D OUT=folder -P new_game.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(game "${OUT}/Harbour Lights")  # a folder name that is no game name as it stands
execute_process(COMMAND "${RUNNER}" --new "${game}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "--new failed (${rc}): ${out}${err}")
endif()
file(READ "${game}/scene.json" scene)
if(NOT scene MATCHES "\"name\": \"Harbour_Lights\"")
  message(FATAL_ERROR "the new game is not named after its folder")
endif()
execute_process(COMMAND "${RUNNER}" --headless --scene "${game}" --script "${game}/walkthrough.txt"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the new game's walkthrough failed (exit status '${rc}')")
endif()
execute_process(COMMAND "${RUNNER}" --new "${game}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "1" OR NOT err MATCHES "is not empty")
  message(FATAL_ERROR "--new into a folder with files was not refused (${rc}): ${out}${err}")
endif()
file(READ "${game}/scene.json" again)
if(NOT again STREQUAL scene)
  message(FATAL_ERROR "a refused --new changed the game")
endif()
