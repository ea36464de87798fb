# Cross-compiling the 32-bit Windows module with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZV_MINGW_PREFIX i686-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ZV_MINGW_PREFIX}-g++-posix ${ZV_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZV_MINGW_PREFIX}-windres)
find_program(ZV_MINGW_OBJDUMP NAMES ${ZV_MINGW_PREFIX}-objdump)
find_program(ZV_MINGW_STRIP NAMES ${ZV_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${ZV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests of the Windows build run under wine.
find_program(ZV_WINE NAMES wine)
if(ZV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZV_WINE})
endif()
