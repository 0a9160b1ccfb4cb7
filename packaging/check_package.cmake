# Unpacks the Debian package that tools/package.sh made (dpkg -x) into OUT/root and plays
# it from there: the package, the program's --version and the title page's version line all
# read VERSION, and the whole walkthrough (desktop and phone flavours) plays with the
# unpacked program on the content it finds beside itself (no --scene).
# Usage: cmake -D PACKAGE_DIR=dir -D OUT=dir -D VERSION=x.y.z -D WALKTHROUGH=tests/scenarios/road
#              -P check_package.cmake
file(GLOB debs "${PACKAGE_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${PACKAGE_DIR}, found: ${debs}")
endif()
file(REMOVE_RECURSE "${OUT}")
set(root "${OUT}/root")
file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND dpkg -x "${debs}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
set(program "${root}/usr/games/escape-room")

execute_process(COMMAND dpkg-deb -f "${debs}" Version OUTPUT_VARIABLE package_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${program}" --version OUTPUT_VARIABLE program_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT package_version STREQUAL VERSION OR NOT program_version STREQUAL "escape-room ${VERSION}")
  message(FATAL_ERROR "versions differ: the release ${VERSION}, the package ${package_version}, "
                      "the program '${program_version}'")
endif()
file(WRITE "${OUT}/title.scenario" "frames 2\nexpect text Title/version == Current version ${VERSION}\n")
execute_process(COMMAND "${program}" --headless --script "${OUT}/title.scenario" --data-dir "${OUT}/title-data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log TIMEOUT 60)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the unpacked game's title page does not read version ${VERSION}: ${log}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -D "RUNNER=${program}" -D "SCRIPT=${WALKTHROUGH}/walkthrough.scenario"
                        -D "OUT=${OUT}/walkthrough" -P "${WALKTHROUGH}/walkthrough.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
message("${log}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the walkthrough does not play with the unpacked package")
endif()
message("the unpacked package ${debs} plays the walkthrough")
