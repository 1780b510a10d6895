# Files of the Debian package made from the project's own: the manual pages
# with the project's version and release date, gzipped, a changelog.gz, and a
# machine-readable copyright file carrying the licence's text.
# Expects PROJECT_VERSION.

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)

configure_file(${CMAKE_SOURCE_DIR}/man/quendravo.1.in ${packaging_dir}/quendravo.1 @ONLY)
# The Italian page, for the language the program speaks, beside the English one.
configure_file(${CMAKE_SOURCE_DIR}/man/quendravo.it.1.in ${packaging_dir}/it/quendravo.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${packaging_dir}/changelog @ONLY)

# The licence's first lines name it and its holders; the rest is its text,
# written as a copyright file's paragraph: indented, blank lines as " .".
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
list(GET license_lines 2 copyright_line)
string(REGEX REPLACE "^Copyright \\(c\\) " "" QUENDRAVO_COPYRIGHT "${copyright_line}")
list(SUBLIST license_lines 4 -1 license_body)
set(QUENDRAVO_LICENSE_TEXT "")
foreach(line IN LISTS license_body)
  if(line STREQUAL "")
    string(APPEND QUENDRAVO_LICENSE_TEXT " .\n")
  else()
    string(APPEND QUENDRAVO_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(STRIP "${QUENDRAVO_LICENSE_TEXT}" QUENDRAVO_LICENSE_TEXT)
string(PREPEND QUENDRAVO_LICENSE_TEXT " ")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${packaging_dir}/copyright @ONLY)

# Compressed as Debian wants them: the best compression, no name or time
# stamp, so that the package is reproducible.
find_program(QUENDRAVO_GZIP gzip)
if(QUENDRAVO_GZIP)
  foreach(name quendravo.1 it/quendravo.1 changelog)
    add_custom_command(OUTPUT ${packaging_dir}/${name}.gz
                       COMMAND ${QUENDRAVO_GZIP} -9 -n -c ${packaging_dir}/${name} > ${packaging_dir}/${name}.gz
                       DEPENDS ${packaging_dir}/${name} VERBATIM)
  endforeach()
  add_custom_target(quendravo_package_files ALL DEPENDS ${packaging_dir}/quendravo.1.gz ${packaging_dir}/it/quendravo.1.gz
                                                        ${packaging_dir}/changelog.gz)
  set(QUENDRAVO_MANUAL_PAGE ${packaging_dir}/quendravo.1.gz)
  set(QUENDRAVO_ITALIAN_MANUAL_PAGE ${packaging_dir}/it/quendravo.1.gz)
  set(QUENDRAVO_CHANGELOG ${packaging_dir}/changelog.gz)
else()
  set(QUENDRAVO_MANUAL_PAGE ${packaging_dir}/quendravo.1)
  set(QUENDRAVO_ITALIAN_MANUAL_PAGE ${packaging_dir}/it/quendravo.1)
  set(QUENDRAVO_CHANGELOG ${packaging_dir}/changelog)
endif()
