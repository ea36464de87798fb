# The files that go with the module, in its own folder: the host reads the
# language files there and the module reads yearly.plt there. The install,
# the Windows package, the hosts' build-tree copies and the tests all take
# them from here; a new shipped file is added to ZV_MODULE_DATA.
include_guard(GLOBAL)

# Where the install puts the module and its files, below the prefix; an
# installed zentrovel finds the module there, relative to its own folder.
set(ZENTROVEL_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/zentrovel"
    CACHE STRING "Folder, below the install prefix, that receives the module and its files")

set(ZV_LANGUAGE_FILES ${PROJECT_SOURCE_DIR}/data/ZentrovelEng.lng ${PROJECT_SOURCE_DIR}/data/ZentrovelRus.lng)
set(ZV_SUNSPOT_FILE ${PROJECT_SOURCE_DIR}/data/yearly.plt)
# Where the numbers come from, for the user; the import writes a new one
# beside the numbers it writes.
set(ZV_SUNSPOT_NOTE ${PROJECT_SOURCE_DIR}/data/yearly-source.txt)

# Everything the module and its host read beside the module, and the note
# that goes with yearly.plt.
set(ZV_MODULE_DATA ${ZV_LANGUAGE_FILES} ${ZV_SUNSPOT_FILE} ${ZV_SUNSPOT_NOTE})

# The sunspot numbers' sources and licence: installed with them.
set(ZV_PROVENANCE_FILE ${PROJECT_SOURCE_DIR}/data/PROVENANCE.md)

# The file names of ZV_MODULE_DATA, as they lie beside the module.
set(ZV_MODULE_DATA_NAMES "")
foreach(file IN LISTS ZV_MODULE_DATA)
  get_filename_component(name ${file} NAME)
  list(APPEND ZV_MODULE_DATA_NAMES ${name})
endforeach()
