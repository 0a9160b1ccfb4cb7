# escape_scenarios(PREFIX RUNNER_TARGET GLOBS...): one CTest test per scenario script found,
# named PREFIX.<script name>, run by run_scenario.cmake with the runner program.
set(ESCAPE_SCENARIO_WRAPPER "${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake")

function(escape_scenarios prefix runner)
  file(GLOB scripts CONFIGURE_DEPENDS ${ARGN})
  foreach(script IN LISTS scripts)
    get_filename_component(name "${script}" NAME_WE)
    add_test(NAME ${prefix}.${name}
      COMMAND ${CMAKE_COMMAND} -D RUNNER=$<TARGET_FILE:${runner}> -D SCRIPT=${script}
              -D OUT=${CMAKE_CURRENT_BINARY_DIR}/scenario-out/${name} -P ${ESCAPE_SCENARIO_WRAPPER})
    set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
