# Installs the game's component of a build folder into OUT/root (prefix /usr there, as a
# package would) and checks what it laid out: the menu entry and the metainfo pass their
# validators, every icon is a PNG of its size, the content holds what the game loads and
# not the authors' notes, the manual page is there, and the installed program, moved away
# from the build, finds that content by itself and plays its title page and first room.
# Exit status 77 (skipped) when desktop-file-validate or appstreamcli is not installed.
# Usage: cmake -D BUILD=dir -D OUT=dir -D APP_ID=id -D CONTENT=share/... -D "ICON_SIZES=16;..."
#              -D SHOTS=dir -D VERSION=x.y.z -P check_install.cmake
foreach(tool desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message("${tool} is not installed (tools/setup.sh installs it): skipped")
    cmake_language(EXIT 77)
  endif()
endforeach()

set(problems "")
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

file(REMOVE_RECURSE "${OUT}")
set(root "${OUT}/root")
set(ENV{DESTDIR} "${root}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --component game --prefix /usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
unset(ENV{DESTDIR})
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "cmake --install failed: ${log}")
endif()
set(usr "${root}/usr")

execute_process(COMMAND "${found_desktop-file-validate}" "${usr}/share/applications/${APP_ID}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc STREQUAL "0" OR NOT log STREQUAL "")
  problem("desktop-file-validate: ${log}")
endif()
set(metainfo "${usr}/share/metainfo/${APP_ID}.metainfo.xml")
execute_process(COMMAND "${found_appstreamcli}" validate --no-net --explain "${metainfo}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
message("appstreamcli validate: ${log}")
if(NOT rc STREQUAL "0")
  problem("appstreamcli validate: ${log}")
endif()

# The metainfo's release is the program's version, and each screenshot it names was taken.
file(READ "${metainfo}" xml)
if(NOT xml MATCHES "<release version=\"${VERSION}\"")
  problem("the metainfo's release is not ${VERSION}")
endif()
string(REGEX MATCHALL "<image[^>]*>[^<]*/([^/<]+)</image>" images "${xml}")
if(NOT images)
  problem("the metainfo names no screenshot")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE ".*/([^/<]+)</image>$" "\\1" name "${image}")
  if(NOT EXISTS "${SHOTS}/${name}")
    problem("the screenshot ${name} that the metainfo names was not taken into ${SHOTS}")
  endif()
endforeach()

# A PNG's size is in its IHDR chunk: bytes 16-23, width and height.
foreach(size IN LISTS ICON_SIZES)
  set(png "${usr}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${png}")
    problem("no ${size}x${size} icon")
    continue()
  endif()
  file(READ "${png}" ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${ihdr}" 0 8 w)
  string(SUBSTRING "${ihdr}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    problem("the ${size}x${size} icon is ${w}x${h}")
  endif()
endforeach()
foreach(file share/icons/hicolor/scalable/apps/${APP_ID}.svg share/man/man6/escape-room.6.gz
             share/doc/escape-room/copyright games/escape-room "${CONTENT}/scene.json")
  if(NOT EXISTS "${usr}/${file}")
    problem("${file} was not installed")
  endif()
endforeach()
file(GLOB_RECURSE notes RELATIVE "${usr}/${CONTENT}" "${usr}/${CONTENT}/*.md" "${usr}/${CONTENT}/*.wav")
if(notes)
  list(JOIN notes ", " notes)
  problem("authors' files in the installed content: ${notes}")
endif()

# The installed program, with no --scene, plays the installed content.
execute_process(COMMAND "${usr}/games/escape-room" --headless --script "${CMAKE_CURRENT_LIST_DIR}/screenshots.scenario"
                        --out "${OUT}/shots" --data-dir "${OUT}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log TIMEOUT 60)
if(NOT rc STREQUAL "0")
  problem("the installed program does not play its own content: ${log}")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "the install is not right:\n  ${text}")
endif()
message("installed into ${root}: menu entry and metainfo valid, icons ${ICON_SIZES}, content without notes")
