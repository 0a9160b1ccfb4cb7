# escape_header_check(): one object file per header of the desktop tree, holding nothing but
# that header (included twice, for its guard). A header that leans on what an includer
# happened to include first then fails to compile, which a unity build or a precompiled
# header would hide. Only objects are built: nothing links or runs them.
function(escape_header_check)
  find_package(GTest REQUIRED)
  file(GLOB_RECURSE headers RELATIVE "${CMAKE_SOURCE_DIR}" CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/app/*.h" "${CMAKE_SOURCE_DIR}/bench/*.h"
    "${CMAKE_SOURCE_DIR}/items/*.h" "${CMAKE_SOURCE_DIR}/platform/*.h"
    "${CMAKE_SOURCE_DIR}/puzzles/*.h" "${CMAKE_SOURCE_DIR}/scenes/*.h"
    "${CMAKE_SOURCE_DIR}/services/*.h" "${CMAKE_SOURCE_DIR}/state/*.h"
    "${CMAKE_SOURCE_DIR}/tests/*.h" "${CMAKE_SOURCE_DIR}/tools/*.h")
  set(dir "${CMAKE_BINARY_DIR}/header_check")
  set(sources "")
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER "${header}" stem)
    set(source "${dir}/${stem}.cpp")
    set(text "#include \"${header}\"\n#include \"${header}\"\n")
    if(EXISTS "${source}")
      file(READ "${source}" old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE "${source}" "${text}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  add_library(escape_header_check OBJECT ${sources})
  set_target_properties(escape_header_check PROPERTIES UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON)
  target_include_directories(escape_header_check PRIVATE "${CMAKE_SOURCE_DIR}"
    ${LIBNOTIFY_INCLUDE_DIRS} $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(escape_header_check PRIVATE escape_game escape_loader escape_runner
    escape_headless escape_sdl escape_synth GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
  target_compile_definitions(escape_header_check PRIVATE ESCAPE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ESCAPE_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
