# Runs the scripted host on one of its own check scenarios and compares the
# exit status and the output with the scenario's "# want-status:" and
# "# want-output:" lines (each output line a regular expression).
# Called as: cmake -DHOST=... -DMODULE=... -DSCENARIO=... [-DEMULATOR=...] -P CheckHostRun.cmake
execute_process(COMMAND ${EMULATOR} ${HOST} ${MODULE} ${SCENARIO}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(STRINGS ${SCENARIO} wantStatus REGEX "^# want-status:")
string(REGEX REPLACE "^# want-status: *" "" wantStatus "${wantStatus}")
if(NOT status STREQUAL wantStatus)
  message(FATAL_ERROR "want exit status ${wantStatus}, got ${status}; output:\n${output}")
endif()
file(STRINGS ${SCENARIO} patterns REGEX "^# want-output:")
foreach(pattern IN LISTS patterns)
  string(REGEX REPLACE "^# want-output: *" "" pattern "${pattern}")
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "want output matching \"${pattern}\", got:\n${output}")
  endif()
endforeach()
