# Installed as a Debian package: the program, its manual pages, changelog and
# copyright file.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)
install(TARGETS quendravo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUENDRAVO_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUENDRAVO_ITALIAN_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${QUENDRAVO_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(LIBEDIT_FOUND)
  # Opened at run time, so dpkg-shlibdeps does not see it among the linked
  # libraries; the version is the oldest with every function the program uses.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libedit2 (>= 3.1-20140620-0)")
endif()
if(CMAKE_CROSSCOMPILING)
  # Debian's name for the target's architecture, not the build machine's.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    # The target's libraries are Debian's arm64 packages, installed through
    # multiarch, where dpkg-shlibdeps finds them and their package names; the
    # cross sysroot's C library would name the cross package instead.
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
endif()
