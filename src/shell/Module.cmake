# The module as it is shipped: Zentrovel.so (Zentrovel.dll on Windows) with
# its language files and the sunspot data beside it, since the host finds
# the language files, and the module finds yearly.plt, in the module's own
# folder.

install(TARGETS Zentrovel
        LIBRARY DESTINATION ${ZENTROVEL_MODULE_DIR}
        RUNTIME DESTINATION ${ZENTROVEL_MODULE_DIR})
install(FILES ${ZV_MODULE_DATA} ${ZV_PROVENANCE_FILE} DESTINATION ${ZENTROVEL_MODULE_DIR})

if(WIN32)
  # ---- Windows: undecorated stdcall export names -----------------------
  # The three exports must appear as SetStartupInfo, GetPluginInfo and
  # OpenPlugin (not _SetStartupInfo@4): the module-definition file and the
  # static runtimes are set up by the Windows link settings.
  include(${PROJECT_SOURCE_DIR}/cmake/Win32Module.cmake)
endif()
