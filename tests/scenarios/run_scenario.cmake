# Runs one scenario script through a runner program and checks the outcome against the
# markers written in the script:
#   #! fails: TEXT    the run must exit with 1 and its error output contain TEXT
#   #! writes: FILE   the run must leave FILE in its output folder
# A script without "fails" markers must exit with 0. (Marker texts cannot hold ';'.)
# Usage: cmake -D RUNNER=program -D SCRIPT=file -D OUT=folder -P run_scenario.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${RUNNER}" --headless --script "${SCRIPT}" --out "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
message("${out}${err}")

file(STRINGS "${SCRIPT}" fails REGEX "^#! fails: ")
file(STRINGS "${SCRIPT}" writes REGEX "^#! writes: ")
if(fails)
  if(NOT rc STREQUAL "1")
    message(FATAL_ERROR "expected exit status 1, got '${rc}'")
  endif()
  foreach(line IN LISTS fails)
    string(REGEX REPLACE "^#! fails: " "" text "${line}")
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing from the error output: ${text}")
    endif()
  endforeach()
elseif(NOT rc STREQUAL "0")
  message(FATAL_ERROR "expected exit status 0, got '${rc}'")
endif()
foreach(line IN LISTS writes)
  string(REGEX REPLACE "^#! writes: " "" name "${line}")
  if(NOT EXISTS "${OUT}/${name}")
    message(FATAL_ERROR "the run did not write ${name}")
  endif()
endforeach()
