# Link settings of the 32-bit Windows module: the three undecorated stdcall
# exports from a module-definition file, the C and C++ runtimes linked in,
# built for size. Included once, for the Zentrovel target.
include_guard(GLOBAL)

if(WIN32 AND TARGET Zentrovel)
  set(ZV_MODULE_DEF ${PROJECT_SOURCE_DIR}/src/shell/Zentrovel.def)
  target_sources(Zentrovel PRIVATE ${ZV_MODULE_DEF})
  set_property(TARGET Zentrovel APPEND PROPERTY LINK_DEPENDS ${ZV_MODULE_DEF})
  target_compile_options(Zentrovel PRIVATE -Os -ffunction-sections -fdata-sections)
  # -s strips the symbols; --gc-sections drops every section nothing reaches;
  # without a time stamp in its header the same sources give the same file.
  target_link_options(Zentrovel PRIVATE -static -static-libgcc -static-libstdc++
                      -Wl,--gc-sections -Wl,--no-insert-timestamp -s)
endif()
