# Linux and other POSIX systems: the terminal's key wait and line editing,
# standard streams of the program's own on the descriptors, and a Debian
# package.
add_library(quendravo_console STATIC src/console/key_wait_posix.cpp src/console/terminal_posix.cpp
                                     src/console/descriptor_streams.cpp src/console/standard_streams_posix.cpp
                                     src/console/typed_keys.cpp src/console/wrapped_line.cpp)

# Lines are edited by libedit where it is found; without it the program reads
# its lines as the terminal gives them. Its header is needed to build; the
# library itself is opened at run time, only by a run that edits lines.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBEDIT QUIET IMPORTED_TARGET libedit)
endif()
if(LIBEDIT_FOUND)
  target_sources(quendravo_console PRIVATE src/console/line_editing_libedit.cpp)
  target_include_directories(quendravo_console SYSTEM
                             PRIVATE $<TARGET_PROPERTY:PkgConfig::LIBEDIT,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(quendravo_console PRIVATE ${CMAKE_DL_LIBS})
else()
  message(STATUS "libedit not found (pkg-config libedit): answers are read without line editing")
  target_sources(quendravo_console PRIVATE src/console/line_editing_none.cpp)
endif()

# The C++ runtime linked in: a run is so short that loading and relocating
# the shared library would be most of its start-up time.
target_link_options(quendravo PRIVATE "$<${QUENDRAVO_GNU_LIKE}:-static-libstdc++;-static-libgcc>")

include(${PROJECT_SOURCE_DIR}/packaging/deb.cmake)
