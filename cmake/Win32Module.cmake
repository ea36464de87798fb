# Link settings of the 32-bit Windows module: the three undecorated stdcall
# exports from a module-definition file, built for size. The static C and
# C++ runtimes and the sections per function come from the toolchain file,
# for every binary of the build. Included once, for the Zentrovel target.
include_guard(GLOBAL)

if(WIN32 AND TARGET Zentrovel)
  set(ZV_MODULE_DEF ${PROJECT_SOURCE_DIR}/src/shell/Zentrovel.def)
  target_sources(Zentrovel PRIVATE ${ZV_MODULE_DEF})
  set_property(TARGET Zentrovel APPEND PROPERTY LINK_DEPENDS ${ZV_MODULE_DEF})
  target_compile_options(Zentrovel PRIVATE -Os)
  # -s strips the symbols; --gc-sections drops every section nothing reaches;
  # without a time stamp in its header the same sources give the same file.
  target_link_options(Zentrovel PRIVATE -Wl,--gc-sections -Wl,--no-insert-timestamp -s)
endif()
