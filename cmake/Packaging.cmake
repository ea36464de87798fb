# The packages: on Linux the Debian package (DebPackage.cmake); on Windows
# Zentrovel-<version>-win32.zip, built with the module, holding the six
# files that go into a folder under the host's Plugins folder, flat: the
# module, its two language files, yearly.plt with the note on its sources,
# and readme.txt.
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/DebPackage.cmake)
  return()
endif()
if(NOT WIN32 OR NOT TARGET Zentrovel)
  return()
endif()

set(ZV_PACKAGE_NAME Zentrovel-${PROJECT_VERSION}-win32)
set(ZV_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${ZV_PACKAGE_NAME}.zip)
set(ZV_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package/${ZV_PACKAGE_NAME})
set(ZV_PACKAGE_DATA ${ZV_MODULE_DATA})
set(ZV_PACKAGE_FILES Zentrovel.dll ${ZV_MODULE_DATA_NAMES} readme.txt)

# The readme with the version filled in and the CR LF line ends of Windows.
set(ZV_PACKAGE_README ${CMAKE_BINARY_DIR}/package/readme.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/readme.txt ${ZV_PACKAGE_README} @ONLY NEWLINE_STYLE CRLF)

# Packed from a folder of its own, by file name, so the entries carry no
# folder; a fixed time stamp on every entry: the same files give the same
# archive.
file(MAKE_DIRECTORY ${ZV_PACKAGE_STAGE})
add_custom_command(
  OUTPUT ${ZV_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Zentrovel> ${ZV_PACKAGE_DATA} ${ZV_PACKAGE_README}
          ${ZV_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZV_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZV_PACKAGE_ZIP} --format=zip "--mtime=2000-01-01 12:00:00 UTC"
          ${ZV_PACKAGE_FILES}
  WORKING_DIRECTORY ${ZV_PACKAGE_STAGE}
  DEPENDS Zentrovel ${ZV_PACKAGE_DATA} ${ZV_PACKAGE_README}
  COMMENT "Packing ${ZV_PACKAGE_NAME}.zip"
  VERBATIM)
add_custom_target(zentrovel_package ALL DEPENDS ${ZV_PACKAGE_ZIP})

if(ZENTROVEL_TESTS)
  add_test(NAME win32_package_contents
           COMMAND ${CMAKE_COMMAND} -DZIP=${ZV_PACKAGE_ZIP} "-DENTRIES=${ZV_PACKAGE_FILES}"
                   -DMODULE=$<TARGET_FILE:Zentrovel> "-DDATA=${ZV_PACKAGE_DATA}"
                   -DVERSION=${PROJECT_VERSION} -DSCRATCH=${CMAKE_BINARY_DIR}/package/check
                   -P ${PROJECT_SOURCE_DIR}/tests/win32/CheckPackage.cmake)
endif()
