# The web edition (emcmake): the program runs under node, with no key wait and
# the C++ library's standard streams unsynced; the page with its own main is
# made in src/web. Nothing is installed.
add_library(quendravo_console STATIC src/console/key_wait_none.cpp src/console/standard_streams_unsynced.cpp
                                     src/console/line_editing_none.cpp)

add_subdirectory(src/web)

# The exercises, the page's records, the dialogue and the number reader and
# writer are compiled for size: they are downloaded with every visit to the
# page, and none of them is run often enough for its speed to show (the
# laboratory's model, run for every point of a curve, keeps the build's
# optimisation).
foreach(library IN ITEMS quendravo_exercises quendravo_page quendravo_dialogue quendravo_numbers)
  target_compile_options(${library} PRIVATE -Oz)
endforeach()
