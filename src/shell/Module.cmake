# The module as it is shipped: Zentrovel.so (Zentrovel.dll on Windows) with
# its language files and the sunspot data beside it, since the host finds
# the language files, and the module finds yearly.plt, in the module's own
# folder.

set(ZENTROVEL_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/zentrovel"
    CACHE STRING "Folder, below the install prefix, that receives the module and its files")

set(ZV_MODULE_FILES
    ${PROJECT_SOURCE_DIR}/data/ZentrovelEng.lng
    ${PROJECT_SOURCE_DIR}/data/ZentrovelRus.lng
    ${PROJECT_SOURCE_DIR}/data/yearly.plt
    ${PROJECT_SOURCE_DIR}/data/PROVENANCE.md)

install(TARGETS Zentrovel
        LIBRARY DESTINATION ${ZENTROVEL_MODULE_DIR}
        RUNTIME DESTINATION ${ZENTROVEL_MODULE_DIR})
install(FILES ${ZV_MODULE_FILES} DESTINATION ${ZENTROVEL_MODULE_DIR})

if(WIN32)
  # ---- Windows: undecorated stdcall export names -----------------------
  # The three exports must appear as SetStartupInfo, GetPluginInfo and
  # OpenPlugin (not _SetStartupInfo@4): the module-definition file and the
  # static runtimes are set up by the Windows link settings.
  include(${PROJECT_SOURCE_DIR}/cmake/Win32Module.cmake OPTIONAL)
endif()
