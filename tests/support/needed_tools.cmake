# add_test_needing(NAME name TOOLS program... COMMAND command...): a ctest test run through programs from
# outside the suite (xvfb-run, xdotool). When one is not found, the test is still registered: in CI
# (CI=true when ctest runs) it fails, naming what is missing; elsewhere ctest shows it as skipped.
function(add_test_needing)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "TOOLS;COMMAND")
  set(missing)
  foreach(tool IN LISTS arg_TOOLS)
    string(MAKE_C_IDENTIFIER "TOOL_${tool}" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
      list(APPEND missing ${tool})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(STATUS "Not installed: ${missing}; the test ${arg_NAME} fails in CI and is skipped elsewhere")
    add_test(NAME ${arg_NAME}
      COMMAND ${CMAKE_COMMAND} -DTEST=${arg_NAME} -DMISSING=${missing} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/missing_tool.cmake)
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: ")
  else()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  endif()
endfunction()
