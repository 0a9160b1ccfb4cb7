# docs/components.md is what `escape-room --components --markdown` prints now.
# Usage: cmake -D RUNNER=escape-room -D DOC=docs/components.md -P doc_up_to_date.cmake
execute_process(COMMAND "${RUNNER}" --components --markdown RESULT_VARIABLE rc OUTPUT_VARIABLE now ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "escape-room --components --markdown failed (${rc}): ${err}")
endif()
if(NOT EXISTS "${DOC}")
  message(FATAL_ERROR "${DOC} is missing; write it with: build/default/app/escape-room --components --markdown > docs/components.md")
endif()
file(READ "${DOC}" committed)
if(NOT now STREQUAL committed)
  message(FATAL_ERROR "docs/components.md is out of date with the component tables; regenerate it with: "
                      "build/default/app/escape-room --components --markdown > docs/components.md")
endif()
