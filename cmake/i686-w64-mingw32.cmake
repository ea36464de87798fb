# Cross-compiling the 32-bit Windows module with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZV_MINGW_PREFIX i686-w64-mingw32)
# The win32 thread model first: the module has no threads, and it spares the
# binaries the winpthread runtime.
find_program(CMAKE_CXX_COMPILER NAMES ${ZV_MINGW_PREFIX}-g++-win32 ${ZV_MINGW_PREFIX}-g++
             ${ZV_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZV_MINGW_PREFIX}-windres)
find_program(ZV_MINGW_OBJDUMP NAMES ${ZV_MINGW_PREFIX}-objdump)
find_program(ZV_MINGW_STRIP NAMES ${ZV_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${ZV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every function and datum in a section of its own, so that the linker can
# drop what the module does not reach. Every binary links the C and C++
# runtimes statically: the module must run on a bare Windows, and the test
# programs then need no DLL search path under wine.
# Doubles in SSE2 registers, as on x86-64: every double operation then rounds
# exactly as the native build does, whatever precision the host's x87 unit is
# set to. (long double stays the x87 type; the reader of reals sets its
# precision itself.)
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests of the Windows build run under wine, in a prefix of the build tree's
# own (never the user's ~/.wine); tests/win32 creates it.
find_program(ZV_WINE NAMES wine)
if(ZV_WINE)
  set(ZV_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  # mscoree and mshtml off: creating the prefix must not look for the .NET
  # and HTML runtimes, which would try the network. winedbg off: a program
  # that crashes ends at once with a failing status, whatever the prefix's
  # registry says about a crash debugger at that moment.
  set(ZV_WINE_ENVIRONMENT WINEPREFIX=${ZV_WINEPREFIX} WINEARCH=win32 WINEDEBUG=-all
                          "WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe=")
  # The locale is fixed, so that every test sees "." as the decimal separator
  # whatever the caller's LANG; tests of other locales run wine with an
  # LC_ALL of their own.
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${ZV_WINE_ENVIRONMENT} LC_ALL=C.UTF-8
                                      ${ZV_WINE})
  endif()
endif()
