# Linux and other POSIX systems: the terminal's key wait and line editing,
# standard streams of the program's own on the descriptors, and a Debian
# package.
add_library(quendravo_console STATIC src/console/key_wait_posix.cpp src/console/terminal_posix.cpp
                                     src/console/line_editing_posix.cpp src/console/descriptor_streams.cpp
                                     src/console/standard_streams_posix.cpp)

# The C++ runtime linked in: a run is so short that loading and relocating
# the shared library would be most of its start-up time.
target_link_options(quendravo PRIVATE "$<${QUENDRAVO_GNU_LIKE}:-static-libstdc++;-static-libgcc>")

include(${PROJECT_SOURCE_DIR}/packaging/deb.cmake)
