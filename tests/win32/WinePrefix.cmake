# Makes the build tree's wine prefix ready for the tests.
# cmake -DWINEPREFIX=<dir> -DWINE=<wine> [-DWINESERVER=<wineserver>] -P WinePrefix.cmake
# cmake -DWINEPREFIX=<dir> -DWINE=<wine> -DWINESERVER=<wineserver> -DSTOP=ON -P WinePrefix.cmake
#   ends the prefix's server and wine's background processes, if they run.
#
# Creating the prefix takes several seconds, and is done only when it is
# missing. With WINESERVER, the prefix's server is then started to stay a
# while after its last process: the first process of a fresh server starts
# wine's own background processes (services, explorer, ...), which keep that
# process's stderr open until the server ends, and CTest would wait for them
# at the end of every test that happened to start one. Started here with
# their output on /dev/null, they serve every test that follows.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED WINEPREFIX OR NOT DEFINED WINE)
  message(FATAL_ERROR "WinePrefix.cmake needs -DWINEPREFIX=... and -DWINE=...")
endif()
set(ENV{WINEPREFIX} "${WINEPREFIX}")
set(ENV{WINEARCH} win32)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml,winedbg.exe=")
set(ENV{LC_ALL} C.UTF-8)

if(STOP)
  if(DEFINED WINESERVER)
    execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  endif()
  return()
endif()

if(NOT EXISTS "${WINEPREFIX}/system.reg" OR NOT EXISTS "${WINEPREFIX}/dosdevices/z:")
  execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS "${WINEPREFIX}/system.reg")
    message(FATAL_ERROR "creating the wine prefix ${WINEPREFIX} failed (${status}):\n${errors}")
  endif()
  # No display here: the null graphics driver spares every process the
  # search for one.
  execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
                  OUTPUT_QUIET ERROR_QUIET)
  message(STATUS "created the wine prefix ${WINEPREFIX}")
endif()

# No crash debugger: a program that crashes under wine ends at once with a
# failing status, instead of waiting for a crash dialog that no one sees
# until CTest's time-out. A prefix made before this setting gets it once.
set(ZV_NO_DEBUGGER_MARK "${WINEPREFIX}/zv-no-crash-debugger")
if(NOT EXISTS "${ZV_NO_DEBUGGER_MARK}")
  execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD
                          /d 0 /f
                  RESULT_VARIABLE dialogStatus OUTPUT_QUIET ERROR_QUIET)
  # The value may be missing already; only the dialog setting must take.
  execute_process(COMMAND ${WINE} reg delete "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug"
                          /v Debugger /f
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT dialogStatus EQUAL 0)
    message(FATAL_ERROR "could not turn wine's crash dialog off in ${WINEPREFIX} (${dialogStatus})")
  endif()
  file(TOUCH "${ZV_NO_DEBUGGER_MARK}")
endif()

if(DEFINED WINESERVER)
  # Stays 15 seconds after the last process, then ends by itself. If a
  # server already runs for the prefix, this one gives way.
  execute_process(COMMAND ${WINESERVER} -p15 INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  execute_process(COMMAND ${WINE} cmd /c exit INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wine does not run a program in ${WINEPREFIX} (${status})")
  endif()
endif()
