# Windows (MinGW-w64): the console's key wait, the standard streams synced
# with C stdio, and a zip.
add_library(quendravo_console STATIC src/console/key_wait_windows.cpp src/console/standard_streams_windows.cpp
                                     src/console/line_editing_none.cpp)

# One file that runs on a plain Windows machine, with no runtime beside it.
target_link_options(quendravo PRIVATE "$<${QUENDRAVO_GNU_LIKE}:-static-libstdc++;-static-libgcc;-static>")

include(${PROJECT_SOURCE_DIR}/packaging/zip.cmake)
