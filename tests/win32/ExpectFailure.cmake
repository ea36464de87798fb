# Runs a program that must end at once with a failing status.
# cmake -DPROGRAM=<command;args> -P ExpectFailure.cmake
# wine now and then reports status 0 for a process that died of an
# exception; a second and third run tell that slip from a program that
# really succeeds. A hang is caught by the test's time-out.
cmake_minimum_required(VERSION 3.25)
foreach(attempt 1 2 3)
  execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status STREQUAL "0")
    return()
  endif()
endforeach()
message(FATAL_ERROR "${PROGRAM} ended with status 0 three times; it should have failed")
