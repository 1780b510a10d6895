# What every package says of itself; the platform's file has chosen the
# generator and what is installed.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

set(CPACK_PACKAGE_NAME quendravo)
set(CPACK_PACKAGE_VENDOR "quendravo")
set(CPACK_PACKAGE_CONTACT "${QUENDRAVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "EMF induced in a conducting bar moving through a magnetic field")
# Wrapped for the package's extended description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A teaching program for the text console, in Italian: it computes the\n"
       "resistance, the maximum EMF, the capacitance and the charging curve of\n"
       "a conducting bar sliding through a uniform magnetic field.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)
