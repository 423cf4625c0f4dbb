# Stands in for a test whose programs were not found when the build was configured (needed_tools.cmake).
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "${TEST} cannot run: ${MISSING} not installed (scripts/test installs it)")
endif()
message("Skipped: ${TEST} needs ${MISSING}, not installed (scripts/test installs it); in CI (CI=true) it fails")
