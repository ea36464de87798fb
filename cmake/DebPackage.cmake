# The Debian package of the Linux build, made by `cpack -G DEB` in the build
# folder: zentrovel, the module with its language files, yearly.plt with its
# provenance, and the manual page, under /usr. Whatever the build installs
# goes in; the package's dependencies come from dpkg-shlibdeps (dpkg-dev).
if(NOT TARGET zentrovel)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrovel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zentrovel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "date converter for solar observers, in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows one instant in every scale of solar observation at once: UTC and local date, time and weekday, \
the Julian-calendar date, the Julian Day, the Carrington rotation with the longitude of the central \
meridian, the fractional year and the yearly sunspot number. The terminal host zentrovel loads the \
converter module as the console file manager does.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zentrovel developers <zentrovel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
include(CPack)
