# Checks the built module's PE tables with objdump -p:
#   - a 32-bit x86 image;
#   - exactly the three exports, undecorated;
#   - imports only from DLLs that every Windows system has;
#   - stripped, with no C++ streams inside, and no larger than MAX_BYTES.
# cmake -DOBJDUMP=<objdump> -DMODULE=<Zentrovel.dll> -DMAX_BYTES=<n> -P CheckPeTables.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required OBJDUMP MODULE MAX_BYTES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckPeTables.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${status}")
endif()
string(REPLACE "\r" "" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

set(failures "")

if(NOT dump MATCHES "file format pei-i386" OR NOT dump MATCHES "Magic[ \t]+010b")
  string(APPEND failures "not a 32-bit x86 PE image\n")
endif()
if(NOT dump MATCHES "\n[ \t]+DLL\n")
  string(APPEND failures "not a DLL\n")
endif()
if(NOT dump MATCHES "symbols stripped")
  string(APPEND failures "not stripped\n")
endif()

# The export names follow the "[Ordinal/Name Pointer] Table" heading, one a
# line as "[   n] Name", up to the first line of another form.
set(exports "")
set(inNames FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(inNames TRUE)
  elseif(inNames AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" name)
    list(APPEND exports "${name}")
  elseif(inNames)
    set(inNames FALSE)
  endif()
endforeach()
list(SORT exports)
set(wantExports GetPluginInfo OpenPlugin SetStartupInfo)
if(NOT exports STREQUAL wantExports)
  string(APPEND failures "exports: want \"${wantExports}\", got \"${exports}\"\n")
endif()

# Imports: every DLL named must be one of Windows' own.
set(systemDlls advapi32.dll gdi32.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll
               shell32.dll shlwapi.dll user32.dll version.dll)
set(imports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" name)
    list(APPEND imports "${name}")
    string(TOLOWER "${name}" lowerName)
    if(NOT lowerName IN_LIST systemDlls)
      string(APPEND failures "imports ${name}, which a bare Windows system lacks\n")
    endif()
  endif()
endforeach()
if(NOT imports)
  string(APPEND failures "no import table found\n")
endif()

# The C++ streams bring half a megabyte of the runtime along; their type
# names show whether anything in the module uses them.
file(STRINGS ${MODULE} streams REGEX "ios_base|basic_ios|basic_[io]stream|basic_[io]?fstream" LIMIT_COUNT 1)
if(streams)
  string(APPEND failures "the module holds the C++ streams (found \"${streams}\"): drop every <iostream>, <sstream> and <fstream>\n")
endif()

file(SIZE ${MODULE} bytes)
math(EXPR kibibytes "(${bytes} + 1023) / 1024")
if(bytes GREATER MAX_BYTES)
  string(APPEND failures "size: want at most ${MAX_BYTES} bytes, got ${bytes}\n")
endif()

message(STATUS "exports: ${exports}")
message(STATUS "imports: ${imports}")
message(STATUS "size: ${bytes} bytes (${kibibytes} KiB)")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
